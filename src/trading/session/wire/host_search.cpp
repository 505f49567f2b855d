#include "trading/session/wire/host_search.h"

#include "platform/clock.h"
#include "platform/wait.h"
#include "trading/session/environment.h"
#include "trading/session/settings/host_list.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/wire/trade_socket.h"

using namespace std::chrono_literals;

namespace {

constexpr int kMaxRounds = 5;
constexpr auto kRoundTime = 8s;
// A centre that refuses at once must not use up a round before the others have had their chance.
constexpr auto kFailureDelay = 1s;
constexpr int64_t kRefusalDelayMs = 3'600'000;
constexpr int kProbeAnswerSize = 12;

// How many probes the search waits for.
int RoundsFor(int hostCount)
{
    return std::clamp((g_connectOptions.shortSearch ? hostCount - 1 : hostCount + 1) / 2, 1, kMaxRounds);
}

} // namespace

std::optional<int64_t> ScoreOf(const probe_result& result)
{
    if (result.load < 0 || result.capacity <= 0)
        return std::nullopt;
    const int64_t percent = int64_t(result.load) * 100 / result.capacity;
    const int loadWeight = percent > 90 ? 3 : percent > 80 ? 2 : 1;
    return result.elapsedMs * (10 - loadWeight) / 10 + percent * loadWeight;
}

CHostSearch::CHostSearch(uint16_t branchNo, QObject* parent)
    : QObject(parent), m_probes(g_tradeHosts.hosts.size()),
      m_balanceBranches(Profile(BranchConfigPath()).Int("Other", "BranchNLB") != 0),
      m_roundsLeft(RoundsFor(g_tradeHosts.Count())), m_start(Clock::Ticks())
{
    const QByteArray body = ByteWriter().U16(m_balanceBranches ? branchNo : 0).Take();
    const trade_packet_head head{.plainLength = uint16_t(body.size()),
                                 .code = m_balanceBranches ? PacketCode::BranchProbe : PacketCode::Probe};
    for (size_t i = 0; i < m_probes.size(); ++i)
        StartProbe(i, *BuildPacket(head, {}, body));
    m_roundTimer.Start(m_probes.empty() ? 0s : kRoundTime, [this] { Finish(); });
}

void CHostSearch::StartProbe(size_t index, const QByteArray& packet)
{
    Probe& probe = m_probes[index];
    probe.socket = new CTradeSocket(this);
    const auto fail = [this, &probe] { EndProbe(probe, std::nullopt); };
    connect(probe.socket, &CTradeSocket::Connected, this, [&probe, packet] { probe.socket->SendAll(packet); });
    connect(probe.socket, &CTradeSocket::PacketArrived, this,
            [this, &probe](const answer_packet& answer) { EndProbe(probe, Measure(answer)); });
    connect(probe.socket, &CTradeSocket::ConnectFailed, this, fail);
    connect(probe.socket, &CTradeSocket::Closed, this, fail);

    const trade_host& host = g_tradeHosts.hosts[index];
    probe.socket->ConnectThroughProxy(g_tradeProxy, kTradeProbeRoute, {host.address, host.port});
}

std::optional<probe_result> CHostSearch::Measure(const answer_packet& packet) const
{
    const QByteArray body = packet.InflatedBody().value_or(QByteArray());
    if (body.size() != kProbeAnswerSize)
        return std::nullopt;
    ByteReader reader(body);
    probe_result result{reader.I32(), reader.I32(), (Clock::Ticks() - m_start).count()};
    if (const int32_t delay = reader.I32(); m_balanceBranches)
        result.elapsedMs += delay == -1 ? kRefusalDelayMs : delay;
    return result;
}

void CHostSearch::EndProbe(Probe& probe, std::optional<probe_result> result)
{
    delete std::exchange(probe.socket, nullptr);
    probe.result = result;
    if (std::ranges::none_of(m_probes, &Probe::socket))
        Finish();
    else if (result)
        CountRound();
    else
        probe.failureDelay.Start(kFailureDelay, [this] { CountRound(); });
}

void CHostSearch::CountRound()
{
    // Failures alone never end the search: a slow centre is better than none.
    if (--m_roundsLeft <= 0 && BestHost() >= 0)
        Finish();
    else
        m_roundTimer.Start(kRoundTime, [this] { Finish(); });
}

void CHostSearch::Finish()
{
    m_roundTimer.Stop();
    for (Probe& probe : m_probes) {
        delete std::exchange(probe.socket, nullptr);
        probe.failureDelay.Stop();
    }
    emit Finished(BestHost());
}

int CHostSearch::BestHost() const
{
    int best = -1;
    int64_t bestScore = std::numeric_limits<int64_t>::max();
    for (int i = 0; i < std::ssize(m_probes); ++i) {
        const std::optional<int64_t> score = m_probes[i].result ? ScoreOf(*m_probes[i].result) : std::nullopt;
        if (score && *score < bestScore) {
            best = i;
            bestScore = *score;
        }
    }
    return best;
}

int FindFastestHost(uint16_t branchNo)
{
    std::optional<int> found;
    CHostSearch search(branchNo);
    QObject::connect(&search, &CHostSearch::Finished, [&](int host) { found = host; });
    WaitUntil([&] { return found.has_value(); }, kRoundTime * (kMaxRounds + 1));
    return found.value_or(-1);
}
