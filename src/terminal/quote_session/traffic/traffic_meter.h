// Counts the bytes of the quote lines over a period that tmp/FluxInfo.dat carries from run to run.
#pragma once

#include <QDateTime>

#include <chrono>

// While it counts, the counts are g_bytesReceived and g_bytesSent. With LittleFluxVersion a period is a month.
class CTrafficMeter {
public:
    struct Counts {
        uint32_t in = 0;
        uint32_t out = 0;
    };

    // Goes on from the saved period, if there is one, but does not count yet.
    CTrafficMeter();
    ~CTrafficMeter();
    Q_DISABLE_COPY_MOVE(CTrafficMeter)

    // What passes during a pause is not counted.
    void Resume();
    void Pause();
    void Reset();
    // Every now and then while it counts: ends the period now, and saves it when that is due.
    void Tick();

    bool IsCounting() const { return m_counting; }
    bool IsOverLimit() const;
    Counts Bytes() const;
    // Invalid until it has counted.
    QDateTime Start() const { return m_start; }
    QDateTime End() const { return m_end; }

private:
    void LoadPeriod();
    void SavePeriod();

    bool m_counting = false;
    Counts m_paused;
    QDateTime m_start;
    QDateTime m_end;
    std::chrono::milliseconds m_savedAt{0};
};
