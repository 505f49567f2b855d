#include "terminal/core/bars/completeness.h"

#include "platform/clock.h"
#include "terminal/core/bars/bar_writers.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/time/dates.h"
#include "terminal/core/time/sessions.h"

namespace {

// How far back the server can supply each kind of bar.
constexpr int kEarliestDayDate = 20020808;
constexpr int kEarliestMin5Date = 20070101;
constexpr int kMin5DaysKept = 25;

constexpr int kFewestUsefulDays = 100;

bool ReachesDataDate(int date)
{
    return date >= g_localDataDate || GetNextWeekday(date) >= g_localDataDate;
}

bool CanOfferDownload()
{
    return g_isOnline && g_runDayDataDownload;
}

bool AskToGoOn(const QString& question)
{
    return ShowMessageBox(question, PromptIcon::Warning, PromptButtons::OkCancel) == Button::Ok;
}

bool ConfirmMin5Data()
{
    const LastMin5Day last = GetLastLocalMin5Date();
    return (!last.todayIncomplete && ReachesDataDate(last.date)) || g_todayDayDataComplete ||
           AskToGoOn(
               "本地5分钟线数据不全,请先用[盘后数据下载]功能补充5分钟线数据,\n否则可能会导致结果不准确,\n仍旧继续吗?");
}

bool ConfirmDayData()
{
    if (IsLocalDayDataComplete()) {
        if (const DateRange stored = GetDayFileRange(CompositeIndex());
            DaysBetween(stored.last, stored.first) < kFewestUsefulDays)
            ShowMessageBox("本地日线数据太少,可能会导致结果不准确!", PromptIcon::Information);
        return true;
    }
    if (!CanOfferDownload())
        return AskToGoOn(
            "本地日线数据不全,请先用[盘后数据下载]功能补充日线数据,\n否则可能会导致结果不准确,\n仍旧继续吗?");
    const bool ran = OfferDayDataDownload(
        "本地日线数据可能不全,本功能需要使用完整的日线数据,\n\n是否下载?(若不下载补全,可能会导致结果不准确)");
    // A download in trading hours ends with the day before, which is as far as the data can reach then.
    if (!ran || IsLocalDayDataComplete())
        return true;
    ShowMessageBox("日线数据没有下载完整,本次不作计算.", PromptIcon::Information);
    return false;
}

} // namespace

int GetLastLocalDayDate()
{
    const int last = GetDayFileRange(CompositeIndex()).last;
    return DateOf(last).isValid() ? std::max(last, kEarliestDayDate) : kEarliestDayDate;
}

LastMin5Day GetLastLocalMin5Date()
{
    const int today = GetNewestBarDate();
    const int earliest = std::max(DateNumber(DateOf(today).addDays(-kMin5DaysKept)), kEarliestMin5Date);
    const std::vector<min5_file_record> newest = ReadMin5File(CompositeIndex(), 1);
    const int date = newest.empty() ? 0 : InferMinuteBarDates(newest, today).front();
    if (date > today || !DateOf(date).isValid())
        return {earliest};

    const SessionTable& sessions = GetMarketSessions(MARKET_SH);
    const bool behind = GetBarIndexAtMinute(newest.front().Minute(), KLINE_PERIOD::Min5, sessions, 1) <
                        GetTodayBarCount(KLINE_PERIOD::Min5, sessions, 1);
    return {std::max(date, earliest), date == g_localDataDate && behind};
}

bool IsLocalDayDataComplete()
{
    return g_todayDayDataComplete || ReachesDataDate(GetLastLocalDayDate());
}

bool ConfirmLocalDataComplete(LocalData data)
{
    return data == LocalData::Min5 ? ConfirmMin5Data() : ConfirmDayData();
}

bool OfferDayDataDownload(const QString& question)
{
    if (!CanOfferDownload() || ShowMessageBox(question, PromptIcon::Information, PromptButtons::YesNo) != Button::Yes)
        return false;
    g_runDayDataDownload();
    return true;
}
