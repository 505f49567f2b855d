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
