#include "trading/session/answer_dispatch.h"

#include "platform/bytes.h"
#include "platform/format.h"
#include "trading/session/account_lists.h"
#include "trading/session/files/trade_log.h"
#include "trading/session/login/login_requests.h"
#include "trading/session/message_box.h"
#include "trading/session/messages.h"
#include "trading/session/reconnection.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"

namespace {

constexpr int kDismissalTextOffset = 22;
constexpr int kShutdownTextOffset = 10;
constexpr int kIgnoredNotices[] = {3008, 3009, 4302, 4303, 4304};

// Ends the line. A login shows the reason as its own failure.
void DropWithMessage(CTradeSession& session, const trade_message& message)
{
    const bool inLogin = session.Login();
    HandleLineFault(session, LineFault::Refused, message.text);
    if (!inLogin)
        TradeMessageBox(message);
}

// Nothing, with the line dropped, when the packet cannot be read.
std::optional<QByteArray> OpenPacket(CTradeSession& session, answer_packet packet)
{
    if (packet.IsEnciphered()) {
        const std::optional<QByteArray> plain = session.Crypto().DecryptPacket(packet.body);
        if (!plain) {
            DropWithMessage(session, {.text = "数字签名验证错误!", .caption = "警告", .icon = PromptIcon::Error});
            return std::nullopt;
        }
        packet.body = *plain;
    }
    std::optional<QByteArray> body = packet.InflatedBody();
    if (!body)
        HandleLineFault(session, LineFault::Refused, "接收数据失败!");
    return body;
}

// False when the packet is no notice.
bool HandleServerNotice(CTradeSession& session, PacketCode code, const ByteReader& body)
{
    if (code != PacketCode::Dismissal && code != PacketCode::Shutdown)
        return std::ranges::count(kIgnoredNotices, int(code)) > 0;
    const int offset = code == PacketCode::Dismissal ? kDismissalTextOffset : kShutdownTextOffset;
    DropWithMessage(session, {.text = body.At(offset).TerminatedText()});
    return true;
}

void ReportStatus(CTradeSession& session, const trade_answer& answer, int status)
{
    const QString text = Format("请求处理失败,错误代码:%d", status);
    if (session.Login())
        return HandleLineFault(session, LineFault::Refused, text);
    if (answer.kind == kListKind)
        AbandonList(session, answer.tag);

    // The page hears of it before a batch that waits for the line can send its next request.
    SendMsg(g_answerTargetWnd, UM_REQUEST_ENDED);
    TradeMessageBox(text);
}

void LogAnswer(const QByteArray& data)
{
    if (!g_tradeSettings.writeLog)
        return;
    const std::optional<CWtCommon> record = CWtCommon::Decode(data);
    WriteTradeLog(Format("%s 应答:\r\n%s", LogTimeText(), record ? record->LogText() : QString()));
}

void Deliver(CTradeSession& session, const trade_answer& answer)
{
    if (SessionLogin* login = session.Login())
        login->OnAnswer(answer);
    else if (answer.kind == kListKind)
        HandleInternalAnswer(session, answer);
    else
        g_requester.DeliverAnswer(answer);
}

} // namespace

std::optional<CWtCommon> trade_answer::Record(StructId id) const
{
    const trade_account& account = g_sessions.at(session);
    return CWtCommon::CreateStruct(IsSecurityStruct(id) ? account.securityDict : account.tradeDict, id, data);
}

void HandleAnswer(CTradeSession& session, const answer_packet& packet)
{
    const std::optional<QByteArray> body = OpenPacket(session, packet);
    if (!body || HandleServerNotice(session, packet.head.code, *body))
        return;

    trade_answer answer{session.Index(), packet.head.code, packet.head.kind, packet.head.tag, *body};
    session.CompleteRequest(answer.kind, answer.tag);
    if (answer.kind == kKeepAliveKind)
        return;

    if (answer.code >= PacketCode::Business) {
        ByteReader reader(*body);
        if (const int32_t status = reader.I32(); status < 0)
            return ReportStatus(session, answer, status);
        const int32_t length = reader.I32();
        answer.data =
            (length >= 0 && length <= reader.Remaining() ? reader.Bytes(length) : reader.Rest()).toByteArray();
        LogAnswer(answer.data);
    }
    Deliver(session, answer);
}
