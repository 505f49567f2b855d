// "分时成交明细": the trade ticks of a day.
#pragma once

#include "terminal/core/caches/intraday_records.h"
#include "terminal/quote_units/lists/trade_list_unit.h"
#include "terminal/workspace/text_export.h"

constexpr int kTickPageSize = 180;

// The values of tick_trade::kind, and of a quote's trade direction.
enum TradeSide { kBought = 0, kSold = 1, kNoSide = 2 };
// The kind of a futures tick is its side times this, plus the thousandths of its volume that close positions.
constexpr int kFuturesSideFactor = 10000;

// Of today when `date` is 0. `start` counts back from the newest tick. Stamp the request first.
bool RequestTickPage(const stock_code_record& stock, int date, int start, int count = kTickPageSize);
std::vector<tick_trade> ReadTickPage(const stock_code_record& stock, int date, bool keepInCache = false);

class CTickUnit : public CTradeListUnit<tick_trade>, public TextExporter {
public:
    explicit CTickUnit(const new_unit_info& info) : CTradeListUnit(info, "分时成交明细") {}

    ListRow Row(int index) const override;

    // Fetches the rest of the day first. Offline it writes what is held; another stock or day cancels it.
    void StartTextExport(const QString& path, std::function<void()> written) override;

private:
    struct Export {
        QString path;
        std::function<void()> written;
    };

    bool RequestTrades(int start) override;
    std::vector<tick_trade> ReadTrades(bool first) const override;
    std::vector<tick_trade> ReadCachedTrades() const override;
    std::optional<tick_trade> TradeBetween(const quote_snapshot& before, const quote_snapshot& now) const override;
    bool IsValid(const tick_trade& tick) const override;
    void OnLoaded() override { ContinueExport(); }
    void OnSubjectChanged() override;

    std::span<const ListColumn> Columns() const override;
    bool HasHeader() const override { return !IsSmall() || IsFutures(); }

    bool IsFutures() const;
    bool ShowsTradeCount() const;
    ListCell VolumeCell(const tick_trade& tick) const;
    ListCell SideCell(const tick_trade& tick) const;
    ListCell FundValueCell(const tick_trade& tick) const;
    void ContinueExport();
    QString ExportText() const;

    std::optional<Export> m_export;
};
