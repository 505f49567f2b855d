#include "trading/session/files/trade_log.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"

bool AppendToLogFile(const QString& path, const QString& text)
{
    constexpr qint64 kMaxLogSize = 10 << 20;
    if (FileSize(path) > kMaxLogSize)
        return false;
    AppendToFile(path, ToGbk(QString("\r\n" + text)));
    return true;
}

void WriteTradeLog(const QString& text)
{
    if (g_tradeSettings.writeLog)
        AppendToLogFile(g_tradeLogPath, text);
}

QString LogTimeText()
{
    return Clock::Now().toString("yyyyMMdd HH:mm:ss");
}
