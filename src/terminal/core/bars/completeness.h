// Whether the local bar files are up to date. Those of the Shanghai composite index stand for all.
#pragma once

#include "terminal/core/securities/markets.h"

#include <functional>

// A download writes this security last, and nothing else writes it.
inline SecurityId CompositeIndex()
{
    return {MARKET_SH, "000001"};
}

// Never before 20020808.
int GetLastLocalDayDate();

struct LastMin5Day {
    int date = 0; // never more than 25 days before the trading date, nor before 2007
    bool todayIncomplete = false;
};
LastMin5Day GetLastLocalMin5Date();

// The day files reach the date of the code tables or the weekday before it, or a download has completed.
bool IsLocalDayDataComplete();

enum class LocalData { Day, Min5 };
// Before a calculation over the whole market: warns of missing data or offers to fetch it. False means stop.
bool ConfirmLocalDataComplete(LocalData data = LocalData::Day);

// Runs the download dialog in its closing mode. While it is unset no download is offered.
inline std::function<void()> g_runDayDataDownload;
// Asks only while online. True when the dialog ran.
bool OfferDayDataDownload(const QString& question);
