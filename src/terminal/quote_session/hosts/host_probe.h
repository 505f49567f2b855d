// Asks all quote hosts at once how loaded they are, and times their answers.
#pragma once

#include "platform/clock_timer.h"
#include "terminal/quote_session/hosts/host_lists.h"

#include <functional>
#include <memory>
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

// Probes the hosts by the route of g_proxySettings, until `enough` have answered, all have ended, or
// none has for six seconds. Without hosts it has ended at once, and says so from the event loop.
class CHostSurvey : public QObject {
    Q_OBJECT
public:
    CHostSurvey(const host_list& list, int enough);
    ~CHostSurvey() override;

    bool HasEnded() const { return !m_patience.IsActive(); }
    // Sorted by score.
    std::vector<probed_host> Results() const;

signals:
    void Ended();

private:
    class Probe;

    void AwaitNextProbe();
    void OnProbeEnded(int enough);
    void End();

    std::vector<std::unique_ptr<Probe>> m_probes;
    ClockTimer m_patience;
};

// The best of the first few to answer. Lets events through while it waits, and gives up when `stop` says so.
std::optional<int> FindFastestQuoteHost(const host_list& list, const std::function<bool()>& stop);
