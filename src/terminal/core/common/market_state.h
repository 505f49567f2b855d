// What the terminal knows of its quote server and of the day that its data belongs to.
#pragma once

#include <cstdint>

// Connected to the quote server. Otherwise bars come from the local files.
inline bool g_isOnline = false;
// The user chose to work on local data.
inline bool g_offlineMode = false;

// The server's date at login, yyyymmdd.
inline int g_tradingDate = 0;
// Today as the program keeps it: set at start-up, and by the main frame when the day changes.
inline int g_today = 0;
// The date of the loaded code tables.
inline int g_localDataDate = -1;
// The quotes are of another day than the trading date, so no bar of today is made from them.
inline bool g_localDataStale = false;
// The download has brought today's day bars.
inline bool g_todayDayDataComplete = false;

// The bits of the login answer's feature byte.
enum class ServerFeature : uint8_t {
    SmeBoard = 0x02,       // Shenzhen's 002 codes are a kind of their own
    FundCategory = 0x04,   // funds are listed apart from the A shares; the second form of the grid page
    FundQuotes = 0x08,     // fund values, the longer quote form, quarter and year bars
    ServerWarnings = 0x20, // the server offers warnings
    PeriodGrid = 0x40,     // the rise speed has a period of the user's choice
};
inline uint8_t g_serverFeatures = 0;

inline bool HasServerFeature(ServerFeature feature)
{
    return g_serverFeatures & uint8_t(feature);
}
