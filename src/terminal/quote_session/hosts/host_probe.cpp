#include "terminal/quote_session/hosts/host_probe.h"

#include "libs/codecs/compression.h"
#include "libs/proxy/route_connector.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/wait.h"
#include "terminal/quote_session/transport/session_state.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr uint16_t kProbeCode = 21;
constexpr qsizetype kProbeAnswerSize = 427;
constexpr auto kPatience = 6s; // for the next probe to end
constexpr int kMostAwaited = 5;

std::optional<int> DecodeLoad(const answer_header& header, QByteArrayView wire)
{
    const QByteArray body = header.flags & answer_header::kCompressed
                                ? Inflate(wire, kMaxAnswerBody).value_or(QByteArray())
                                : wire.toByteArray();
    ByteReader reader(body);
    const int64_t users = reader.I32();
    const int64_t limit = reader.I32();
    if (body.size() != kProbeAnswerSize || users < 0 || limit <= 0)
        return std::nullopt;
    return Saturate<int>(100 * users / limit);
}

} // namespace

class CHostSurvey::Probe : public QObject {
public:
    Probe(const host_address& host, std::function<void()> onEnd) : m_onEnd(std::move(onEnd))
    {
        connect(&m_connector, &CRouteConnector::Connected, this, &Probe::Ask);
        connect(&m_connector, &CRouteConnector::Failed, this, &Probe::End);
        m_connector.Start(g_proxySettings, kQuoteProbeRoute, host);
    }

    bool HasEnded() const { return m_ended; }
    bool HasAnswered() const { return m_result.has_value(); }
    std::optional<probe_result> Result() const { return m_result; }

private:
    void Ask()
    {
        m_socket = m_connector.TakeSocket();
        connect(m_socket.get(), &QTcpSocket::readyRead, this, &Probe::Read);
        connect(m_socket.get(), &QTcpSocket::disconnected, this, &Probe::End);
        m_socket->write(FrameRequest(QuoteChannel::Quote, {.mode = RequestMode::Probe}, BytesOf(kProbeCode)));
    }

    void Read()
    {
        m_received += m_socket->readAll();
        ByteReader packet(m_received);
        const auto header = packet.Read<answer_header>();
        const QByteArrayView body = packet.Bytes(header.wireLength);
        if (packet.Overran())
            return;
        if (const std::optional<int> load = DecodeLoad(header, body))
            m_result = {*load, int((Clock::Ticks() - m_start).count())};
        End();
    }

    void End()
    {
        m_socket.reset();
        m_ended = true;
        m_onEnd();
    }

    const std::chrono::milliseconds m_start = Clock::Ticks();
    const std::function<void()> m_onEnd;
    CRouteConnector m_connector;
    SocketPtr m_socket;
    QByteArray m_received;
    std::optional<probe_result> m_result;
    bool m_ended = false;
};

int probe_result::Score() const
{
    const int64_t weight = load > 90 ? 3 : load > 80 ? 2 : 1;
    return Saturate<int>(load * weight + milliseconds * (10 - weight) / 10);
}

void SortByScore(std::vector<probed_host>& hosts)
{
    std::ranges::stable_sort(hosts, {},
                             [](const probed_host& host) { return host.result ? host.result->Score() : INT64_MAX; });
}

CHostSurvey::CHostSurvey(const host_list& list, int enough)
{
    for (const host_entry& host : list.hosts)
        m_probes.push_back(std::make_unique<Probe>(host.Address(), [this, enough] { OnProbeEnded(enough); }));
    if (!m_probes.empty())
        AwaitNextProbe();
    else // there is nothing to wait for; the owner connects to Ended first
        QMetaObject::invokeMethod(this, &CHostSurvey::Ended, Qt::QueuedConnection);
}

CHostSurvey::~CHostSurvey() = default;

void CHostSurvey::AwaitNextProbe()
{
    m_patience.Start(kPatience, [this] { End(); });
}

// Only answers count towards `enough`: a dead host refuses sooner than any live one answers.
void CHostSurvey::OnProbeEnded(int enough)
{
    if (HasEnded())
        return;
    if (std::ranges::all_of(m_probes, &Probe::HasEnded) ||
        std::ranges::count_if(m_probes, &Probe::HasAnswered) >= enough)
        End();
    else
        AwaitNextProbe();
}

void CHostSurvey::End()
{
    m_patience.Stop();
    emit Ended();
}

std::vector<probed_host> CHostSurvey::Results() const
{
    std::vector<probed_host> hosts;
    hosts.reserve(m_probes.size());
    for (const auto& probe : m_probes)
        hosts.push_back({int(hosts.size()), probe->Result()});
    SortByScore(hosts);
    return hosts;
}

std::optional<int> FindFastestQuoteHost(const host_list& list, const std::function<bool()>& stop)
{
    const CHostSurvey survey(list, std::min(kMostAwaited, (list.Count() + 1) / 2));
    WaitUntil([&] { return survey.HasEnded() || stop(); }, kMostAwaited * kPatience);
    const std::vector<probed_host> hosts = survey.Results();
    return !hosts.empty() && hosts.front().result ? std::optional(hosts.front().index) : std::nullopt;
}
