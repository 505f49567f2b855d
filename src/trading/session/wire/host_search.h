// Finds the trading centre that answers fastest and is least loaded, by probing all of them at once.
#pragma once

#include "platform/clock_timer.h"

#include <QObject>

#include <chrono>
#include <optional>
#include <vector>

class CTradeSocket;
struct answer_packet;

struct probe_result {
    int32_t load = 0;
    int32_t capacity = 0;
    int64_t elapsedMs = 0;
};

// Less is better. Nothing for a centre that reports no capacity.
std::optional<int64_t> ScoreOf(const probe_result& result);

// Starts when it is made and ends in one Finished, from the event loop. Deleting it stops it.
class CHostSearch : public QObject {
    Q_OBJECT

public:
    explicit CHostSearch(uint16_t branchNo, QObject* parent = nullptr);

signals:
    // An index of g_tradeHosts; -1 when none answered.
    void Finished(int host);

private:
    struct Probe {
        CTradeSocket* socket = nullptr; // null once it has ended
        std::optional<probe_result> result;
        ClockTimer failureDelay;
    };

    void StartProbe(size_t index, const QByteArray& packet);
    std::optional<probe_result> Measure(const answer_packet& packet) const;
    void EndProbe(Probe& probe, std::optional<probe_result> result);
    void CountRound();
    void Finish();
    int BestHost() const;

    std::vector<Probe> m_probes;
    bool m_balanceBranches;
    int m_roundsLeft;
    std::chrono::milliseconds m_start;
    ClockTimer m_roundTimer;
};

// The same, for a caller that waits. Events go on meanwhile.
int FindFastestHost(uint16_t branchNo);
