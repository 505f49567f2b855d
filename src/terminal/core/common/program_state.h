// What the frame, the views and long-running tools tell each other.
#pragma once

#include "terminal/core/securities/markets.h"

#include <QString>

// Cleared when the program closes; long loops stop on it.
inline bool g_isRunning = true;
// The main frame skips its exit question.
inline bool g_closeWithoutAsking = false;
// The members of a sector changed. The list that shows them clears it.
inline bool g_blockContentsChanged = false;
// The after-hours download is fetching data, and is converting what it has fetched.
inline bool g_downloadingData = false;
inline bool g_convertingData = false;

// A long calculation runs on the UI thread and lets events through; what would disturb it waits while this is held.
inline int g_calcBusy = 0;
class CalcBusyScope {
public:
    CalcBusyScope() { ++g_calcBusy; }
    ~CalcBusyScope() { --g_calcBusy; }
    CalcBusyScope(const CalcBusyScope&) = delete;
    CalcBusyScope& operator=(const CalcBusyScope&) = delete;
};

// The interval that the period ranking and the interval report share, yyyymmdd (0 until one is chosen), and the
// ranking's kind. The K-line's interval statistics preset the dates.
inline int g_intervalStartDate = 0;
inline int g_intervalEndDate = 0;
inline int g_intervalKind = 0;

constexpr char kFirstSecurityCode[] = "600839";

// The security of the analysis view.
inline QString g_currentCode = kFirstSecurityCode;
inline int g_currentMarket = MARKET_SH;

// The securities that the information views are to show: company texts, web pages, financial news, fundamentals.
inline QString g_infoStockCode;
inline int g_infoStockMarket = kAnyMarket;
inline QString g_webStockCode = kFirstSecurityCode;
inline int g_webStockMarket = MARKET_SH;
inline QString g_cjzxStockCode = kFirstSecurityCode;
inline int g_cjzxStockMarket = MARKET_SH;
inline QString g_jbfxStockCode = kFirstSecurityCode;
inline int g_jbfxStockMarket = MARKET_SH;
