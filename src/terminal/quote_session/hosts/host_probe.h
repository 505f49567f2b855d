// Asks all quote hosts at once how loaded they are, and times their answers.
#pragma once

#include "terminal/quote_session/hosts/host_lists.h"

#include <functional>
#include <optional>

struct probe_result {
    int load = 0; // per cent
    int milliseconds = 0;

    // The lower the better. The fuller a host is, the more its load counts against it.
    int Score() const;
};

struct probed_host {
    int index = 0;                      // in the host list
    std::optional<probe_result> result; // nothing when the probe failed
};

// The best first and the failed last; equals stay in their order.
void SortByScore(std::vector<probed_host>& hosts);

// Both go by the route of g_proxySettings, let events through while they wait, and give up when `stop` says so.
// This one waits for every host, and gives them sorted.
std::vector<probed_host> ProbeQuoteHosts(const host_list& list, const std::function<bool()>& stop);
// The best of the first few to answer.
std::optional<int> FindFastestQuoteHost(const host_list& list, const std::function<bool()>& stop);
