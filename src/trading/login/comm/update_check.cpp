#include "trading/login/comm/update_check.h"

#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "trading/session/environment.h"
#include "trading/session/settings/host_list.h"

#include <QRegularExpression>

namespace {

constexpr uint16_t kVersionCheckCode = 4059;
constexpr uint16_t kRequestBodySize = 32;
constexpr int kDefaultQuotePort = 7709;
constexpr int kMinAnswerSize = 179;
constexpr int kMaxPathWidth = 119;
constexpr int kMaxTextWidth = 254;
constexpr float kLeastVersion = 0.001f;
constexpr std::chrono::seconds kAnswerTimeout{10};
constexpr char kReceiveFailedText[] = "接收数据失败!";

enum UpgradeMode { kNoUpgrade = 0, kForcedUpgrade = 2 };

QString LocalVersionText()
{
    return Profile(g_tradeHomeDir + "mainver.cfg").Text("VERSION", "MAINVERSION").left(8);
}

std::optional<host_address> PrimaryQuoteServer(const Profile& connectCfg)
{
    const int count = std::min(connectCfg.Int("HQHOST", "HostNum"), trade_host_list::kMaxHosts);
    if (count < 1)
        return std::nullopt;
    const int n = std::clamp(connectCfg.Int("HQHOST", "PrimaryHost"), 0, count - 1) + 1;
    return host_address{connectCfg.Text("HQHOST", Format("IPAddress%02d", n)),
                        uint16_t(connectCfg.Int("HQHOST", Format("Port%02d", n), kDefaultQuotePort))};
}

QByteArray BuildRequest(float version, int channel)
{
    ByteWriter request;
    request.Zeros(6).U16(kRequestBodySize).U16(kRequestBodySize).U16(kVersionCheckCode);
    return request.Zeros(11).F32(version).U8(uint8_t(channel) - 1).Zeros(14).Take();
}

// "files/full_6.10.exe" is the package "update/full_6.10.zip".
QString PackageOf(const QString& path)
{
    const QString name = path.section('/', -1);
    if (!path.contains('/') || !name.contains('.'))
        return path;
    return "update/" + name.section('.', 0, -2) + ".zip";
}

} // namespace

update_result ReadUpdateAnswer(ByteReader body)
{
    if (body.Size() < kMinAnswerSize)
        return {.text = kReceiveFailedText};
    if (body.U8() != 1)
        return {.text = LeftGbk(body.At(3).TerminatedText(), kMaxTextWidth)};
    const bool asPackage = body.U8() != 0;
    body.Seek(53);
    const int mode = body.U8();
    const float version = body.F32();
    const QString path = body.Text(kMaxPathWidth);
    if (mode == kNoUpgrade || !(version >= kLeastVersion))
        return {.text = "已是最新版本,无需升级!"};
    return {update_offer{version, mode == kForcedUpgrade, LeftGbk(asPackage ? PackageOf(path) : path, kMaxPathWidth)}};
}

bool StartUpdater(const update_offer& offer)
{
    static const QRegularExpression unsafe(R"([&"'\x00-\x1F\x7F]|\.\.)");
    const QString updater = FindProgramFile(g_tradeHomeDir + "renewex.exe");
    return !offer.path.contains(unsafe) && !updater.isEmpty() &&
           StartProgram(updater, {Format("%s&kqvw&%s", offer.path, LocalVersionText())}, g_tradeHomeDir);
}

void CUpdateCheck::Start()
{
    m_deadline.Stop();
    m_socket = std::make_unique<CTradeSocket>();
    const Profile connectCfg(g_connectCfgPath);
    const std::optional<host_address> server = PrimaryQuoteServer(connectCfg);
    const auto version = float(ParseDouble(LocalVersionText()));
    if (!server || version < kLeastVersion)
        return QTimer::singleShot(0, m_socket.get(), [this] { Finish({.text = "本地配置文件有误,不能检测升级信息"}); });

    // A quote server's answers are framed as a trading centre's are.
    const QByteArray request = BuildRequest(version, connectCfg.Int("Other", "WhichAutoUpInfo", 2));
    connect(m_socket.get(), &CTradeSocket::Connected, this, [this, request] { Ask(request); });
    connect(m_socket.get(), &CTradeSocket::ConnectFailed, this,
            [this](const QString& text) { Finish({.text = text}); });
    connect(m_socket.get(), &CTradeSocket::Closed, this, [this] { Finish({.text = kReceiveFailedText}); });
    connect(m_socket.get(), &CTradeSocket::PacketArrived, this, [this](const answer_packet& packet) {
        Finish(ReadUpdateAnswer(packet.InflatedBody().value_or(QByteArray())));
    });
    m_socket->ConnectThroughProxy(g_tradeProxy, kTradeProbeRoute, *server);
}

void CUpdateCheck::Ask(const QByteArray& request)
{
    if (!m_socket->SendAll(request))
        return Finish({.text = "发送数据失败!"});
    m_deadline.Start(kAnswerTimeout, [this] { Finish({.text = kReceiveFailedText}); });
}

void CUpdateCheck::Finish(const update_result& result)
{
    m_deadline.Stop();
    m_socket.reset();
    emit Finished(result);
}
