// A list of a day's trades that the server gives in pages, and that grows from the pushed quotes.
#pragma once

#include "platform/bytes.h"
#include "terminal/core/common/market_state.h"
#include "terminal/quote_units/intraday/day_series.h"
#include "terminal/quote_units/lists/list_unit.h"

// `Trade` is a packed record with a `minute`.
template <typename Trade>
class CTradeListUnit : public CListUnit {
public:
    int Count() const override { return int(m_trades.size()); }
    const std::vector<Trade>& Trades() const { return m_trades; }

protected:
    using CListUnit::CListUnit;

    virtual bool RequestTrades(int start) = 0;
    virtual std::vector<Trade> ReadTrades(bool first) const = 0;
    virtual std::vector<Trade> ReadCachedTrades() const = 0;
    // What was traded between two quotes, if anything.
    virtual std::optional<Trade> TradeBetween(const quote_snapshot& before, const quote_snapshot& now) const = 0;
    virtual bool IsValid(const Trade&) const { return true; }
    virtual bool AlwaysShowsNewest() const { return false; }

private:
    static constexpr int kQuoteKind = 3;

    // The table's quote may be hours old. A fresh one marks where the list ends, and so what the next push adds.
    void RequestData() override
    {
        m_quote.reset();
        if (Record() && g_isOnline && !HistoryDate()) {
            StampRequest(kQuoteKind);
            RequestLiveQuote(*Record());
        }
        CListUnit::RequestData();
    }

    void OnAnswer(int kind) override
    {
        if (kind != kQuoteKind || !Record())
            return CListUnit::OnAnswer(kind);
        ReadLiveQuote(*Record());
        m_quote = Quote();
    }

    void ClearRows() override
    {
        m_trades.clear();
        m_passedOver = 0;
        m_pushed = 0;
    }
    void LoadOffline() override { Prepend(ReadCachedTrades()); }
    bool RequestPage(int start) override { return RequestTrades(start + m_passedOver); }
    std::optional<int> MinuteAt(int index) const override { return int(m_trades[index].minute); }

    bool ReadPage(bool first) override
    {
        std::vector<Trade> page = ReadTrades(first);
        const int received = int(page.size());
        const int held = Count();
        Prepend(std::move(page));
        m_passedOver += received - (Count() - held);
        return received > 0;
    }

    void Prepend(std::vector<Trade> page)
    {
        std::erase_if(page, [this](const Trade& trade) { return !IsValid(trade); });
        for (size_t i = 1; i < page.size(); ++i)
            if (page[i].minute < page[i - 1].minute)
                page[i].minute = page[i - 1].minute;
        m_trades.insert(m_trades.begin(), page.begin(), page.end() - (m_pushed ? Overlap(page) : 0));
    }

    // One pushed trade may stand for several of the server's, so its older page can end with what is held already.
    size_t Overlap(const std::vector<Trade>& page) const
    {
        const auto same = [](const Trade& a, const Trade& b) { return BytesOf(a) == BytesOf(b); };
        const auto served = m_trades.end() - m_pushed;
        for (auto from = page.begin(); from != page.end(); ++from) {
            const auto [inPage, inHeld] = std::mismatch(from, page.end(), m_trades.begin(), served, same);
            if (inPage == page.end() || inHeld == served)
                return size_t(page.end() - from);
        }
        // After very many pushes the whole page may lie among what is held.
        return !page.empty() && page.front().minute > m_trades.front().minute ? page.size() : 0;
    }

    void OnStockPushed(StockIndex) override
    {
        const std::optional<quote_snapshot> before = std::exchange(m_quote, Quote());
        Invalidate();
        if (!before || !HasArrived() || HistoryDate() || !g_isOnline)
            return;
        if (const std::optional<Trade> trade = TradeBetween(*before, *m_quote); trade && IsValid(*trade)) {
            m_trades.push_back(*trade);
            ++m_pushed;
            OnRowsAppended(1, AlwaysShowsNewest());
        }
    }

    std::vector<Trade> m_trades;
    std::optional<quote_snapshot> m_quote;
    int m_passedOver = 0; // of the server's records, those that took no row
    int m_pushed = 0;
};
