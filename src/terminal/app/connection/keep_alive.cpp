#include "terminal/app/connection/keep_alive.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/info/adverts.h"
#include "terminal/quote_session/login/login_state.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/workspace/frame_events.h"

namespace {

enum Purpose { kKeepAlive = 40, kHeartbeat = 102, kUrgentNotice = 144, kAdvertisingFile = 145 };

constexpr char kAdvertisingFileName[] = "needad.dat";

std::chrono::seconds Interval()
{
    return std::chrono::seconds(20);
}

} // namespace

CKeepAlive::CKeepAlive(QObject* parent)
    : QObject(parent), m_keepAlive(Interval, [this] { return SendKeepAlive(); }),
      m_heartbeat(Interval, [this] { return SendHeartbeat(); })
{}

bool CKeepAlive::SendKeepAlive()
{
    m_owner.Stamp(kKeepAlive);
    return !g_isOnline || g_quoteProtocol->RequestKeepAlive();
}

bool CKeepAlive::SendHeartbeat()
{
    m_owner.Stamp(kHeartbeat);
    return !g_dsOnline || g_quoteProtocol->RequestExtHeartbeat();
}

MsgResult CKeepAlive::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message != UM_HQ_ANSWER)
        return 0;
    switch (GetAnswerHeader(QuoteChannel(wParam)).purpose) {
    case kKeepAlive: OnKeepAlive(); break;
    case kUrgentNotice:
        g_quoteProtocol->ReadUrgentNotice();
        emit UrgentNoticeChanged();
        break;
    case kAdvertisingFile:
        if (const QByteArray file = g_quoteProtocol->ReadAnswerData().Part(); !file.isEmpty()) {
            SaveFile(HqCachePath(kAdvertisingFileName), file);
            LoadPopupAds();
        }
        break;
    }
    return 1;
}

void CKeepAlive::OnKeepAlive()
{
    const std::optional<keep_alive_answer> answer = g_quoteProtocol->ReadKeepAlive();
    if (!answer)
        return;
    if (answer->hasNewUrgentNotice) {
        m_owner.Stamp(kUrgentNotice);
        g_quoteProtocol->RequestUrgentNotice(g_sessionUser);
    } else if (answer->advertisingVersion != m_advertisingVersion) {
        m_owner.Stamp(kAdvertisingFile);
        if (g_quoteProtocol->RequestFile(kAdvertisingFileName, 0))
            m_advertisingVersion = answer->advertisingVersion;
    }
    emit FrameEvents::Instance().KeepAliveAnswered(answer->newestWarning);
}
