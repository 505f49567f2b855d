// The time of day as the two quote servers have it.
#pragma once

#include <QDateTime>

// Seconds to add to our own clock while online. The logins set them.
inline int g_serverClockOffset = 0;
inline int g_dsClockOffset = 0;

// The time of day is corrected and wraps at midnight; the date stays that of our own clock.
QDateTime GetServerLocalTime();
QDateTime GetDsLocalTime();

enum class ServerClock { Quote, Ds };
int GetMinuteOfDay(ServerClock clock = ServerClock::Quote);

// Of our own clock.
int GetTodayDate();
int GetSecondsOfDay();
