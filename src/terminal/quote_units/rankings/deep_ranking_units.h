// The rankings that the server makes of Shanghai's single orders. Each unit has an upper and a lower list.
#pragma once

#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/quote_units/panels/panel_sheet.h"
#include "terminal/quote_units/panels/panel_unit.h"

class CDeepRankingUnit : public CPanelUnit {
public:
    using CPanelUnit::CPanelUnit;

    struct Row {
        const stock_code_record* stock = nullptr;
        QString name; // of an industry, in place of a stock
        PanelFigure middle;
        PanelFigure right;
    };
    struct List {
        QStringList header; // none, or one for each column
        std::vector<Row> rows;
    };
    // From the latest answer to any unit of its type.
    virtual std::array<List, 2> Lists() const = 0;

    void OnHostTimer(HostTimer timer) override;
    StockList LiveStocks() const override { return {}; }

protected:
    void RequestData() override;
    void OnAnswer(int kind) override;
    void DrawPanel(Canvas& canvas) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    virtual void Ask() = 0;
    virtual void Read() = 0;
    // While both lists are shown.
    virtual int UpperHeight() const { return height() / 2; }
    virtual void OnIndustryClicked(int /*row*/) {}

private:
    struct Link {
        QRect name;
        StockIndex stock;
        int row;
    };

    void DrawList(Canvas& canvas, const List& list, int top, int room);
    const Link* LinkAt(QPoint point) const;

    std::optional<int> m_onlyList;
    std::vector<Link> m_links;
};

// A ranking with the sell side above and the buy side below: of single cancellations (CSCancelUnit), of their sums
// (CTCancelUnit) and of orders (CWtRankUnit). Their requests, headers and figures differ by `Entry`.
template <typename Entry>
class CSideRankingUnit : public CDeepRankingUnit {
public:
    using CDeepRankingUnit::CDeepRankingUnit;
    std::array<List, 2> Lists() const override;

private:
    void Ask() override;
    void Read() override;

    static inline two_sided_ranking<Entry> s_ranking{};
};

using CSCancelUnit = CSideRankingUnit<single_cancel_entry>;
using CTCancelUnit = CSideRankingUnit<total_cancel_entry>;
using CWtRankUnit = CSideRankingUnit<order_size_entry>;

// The industries by turnover, and the leaders of the chosen one.
class CHycjUnit : public CDeepRankingUnit {
public:
    using CDeepRankingUnit::CDeepRankingUnit;
    std::array<List, 2> Lists() const override;

private:
    void Ask() override;
    void Read() override;
    // The industries' list; the leaders of the chosen one take the rest.
    static constexpr int kIndustriesHeight = 189;
    int UpperHeight() const override { return std::min(height(), kIndustriesHeight); }
    void OnIndustryClicked(int row) override { m_industry = row; }

    static inline industry_turnover_ranking s_ranking{};
    int m_industry = 0;
};
