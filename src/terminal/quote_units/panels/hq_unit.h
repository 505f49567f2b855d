// The quote panel beside the charts: HQ_UNIT, and LOWHQ_UNIT without the order book.
#pragma once

#include "terminal/quote_units/panels/panel_sheet.h"
#include "terminal/quote_units/panels/panel_unit.h"

class CHqUnit : public CPanelUnit {
public:
    using CPanelUnit::CPanelUnit;

    const panel_values& Values() const { return m_values; }

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    StockList LiveStocks() const override;
    // As high as the figures of its security.
    QSize sizeHint() const override;

protected:
    void OnSubjectChanged() override;
    void OnQuote() override;
    void DrawPanel(Canvas& canvas) override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool IsBig() const;
    PanelSheet MakeSheet(Canvas& canvas) const;
    void DrawTitle(Canvas& canvas);
    void DrawFigures(PanelSheet& sheet) const;
    // What a click there runs; 0 for nothing.
    int CommandAt(QPoint point) const;
    // Whether a left click there did something.
    bool Click(QPoint point);
    QRect RelationsIcon() const;
    void ShowNextRelatedStock();

    // While it follows another unit's cursor it shows that minute, and no live figures.
    bool m_synced = false;
    int m_syncMinute = 0;
    panel_values m_values;
    index_panel_values m_market;
    OrderBook m_oldBook; // before its last change
    bool m_hasRatings = false;
    bool m_hasRelations = false;
};
