#include "terminal/core/time/refresh_timing.h"

#include "terminal/core/securities/security_traits.h"
#include "terminal/core/settings/user_settings.h"

using namespace std::chrono_literals;

std::chrono::milliseconds GetRefreshInterval()
{
    if (IsDeepQuoteOn())
        return 800ms;
    const int setting = g_settings.hqRefreshTime;
    return g_shortRefreshHq ? std::max(setting * 400ms, 1500ms) : std::max(setting * 500ms, 2500ms);
}

std::chrono::milliseconds GetRequestTimeout(bool fast)
{
    if (fast)
        return 2s;
    return g_settings.hqRefreshTime * 1s + (g_shortRefreshHq ? 0s : 2s);
}
