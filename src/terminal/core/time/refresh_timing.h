// How often windows ask for quotes, and how long they wait for them.
#pragma once

#include <chrono>

// connect.cfg [Other] ShortRefreshHQ.
inline bool g_shortRefreshHq = false;

std::chrono::milliseconds GetRefreshInterval();
std::chrono::milliseconds GetRequestTimeout(bool fast = false);
