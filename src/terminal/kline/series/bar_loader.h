// Fetches a series page by page from the quote servers, newest first, or reads it whole from the local files.
#pragma once

#include "terminal/kline/series/bar_series.h"

#include <functional>

class BarLoader {
public:
    // What became of the series.
    enum class Result { Nothing, Page, Quote };

    // `stamp` is called with the kind of each request, just before it.
    BarLoader(BarSeries& series, std::function<void(int kind)> stamp) : m_series(series), m_stamp(std::move(stamp)) {}

    // For a series that has been reset. Whatever was asked before no longer counts.
    Result Start();
    Result RequestOlderPage();
    Result OnAnswer(int kind);
    // A page that failed on the way is no end of the history: it may be asked for again.
    void OnAnswerFailed(int kind);

    bool IsWaiting() const { return m_pageRequested; }
    void StopWaiting() { m_pageRequested = false; }

private:
    void RequestQuote();
    Result TakePage();

    BarSeries& m_series;
    std::function<void(int)> m_stamp;
    bool m_pageRequested = false;
    int m_requestedStart = 0;
};
