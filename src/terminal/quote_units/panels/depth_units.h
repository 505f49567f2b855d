// What the enhanced quote knows beyond five levels, and the brokers behind a Hong Kong share's orders.
#pragma once

#include "terminal/quote_units/panels/panel_sheet.h"
#include "terminal/quote_units/panels/panel_unit.h"

// A unit of the enhanced quote. It shows the quote and book that it took when it asked, and follows the pushed
// quotes only once its own answer has come.
class CDeepQuoteUnit : public CPanelUnit {
public:
    using CPanelUnit::CPanelUnit;

protected:
    void OnSubjectChanged() override;
    void RequestData() override;
    void OnAnswer(int kind) override;
    void OnStockPushed(StockIndex) override;
    void OnQuote() override;

    const quote_snapshot& HeldQuote() const { return m_quote; }
    const quote_extra& HeldExtra() const { return m_extra; }

private:
    quote_snapshot m_quote{};
    quote_extra m_extra{};
    bool m_answered = false;
};

// Ten levels a side, with the averages and totals of the whole book.
class CHq10Unit : public CDeepQuoteUnit {
public:
    using CDeepQuoteUnit::CDeepQuoteUnit;
    QSize sizeHint() const override;

protected:
    void DrawPanel(Canvas& canvas) override;
};

// Where the head of a queue puts its figures, in pixels of the unit: the price in [priceFrom, priceEnd), the volume in
// [volumeFrom, volumeEnd), the count in its cell, each right-aligned at the end. The widths are those of the texts.
constexpr int kQueueCaptionLeft = 3;
struct QueueHeadCells {
    int priceFrom = 0, priceEnd = 0;
    int volumeFrom = 0, volumeEnd = 0;
    int countLeft = 0, countWidth = 0;
};
QueueHeadCells LayOutQueueHead(int width, int captionWidth, int priceWidth, int volumeWidth, int countWidth);

// A column of the rows of single orders under a queue's head: a figure stands right-aligned in [left, left + width)
// and, shorter or cut where it must be, starts at `from` or later, a gap after the figure before it.
constexpr int kQueueColumns = 5;
struct QueueRowCell {
    int from = 0, left = 0, width = 0;
};
QueueRowCell LayOutQueueRow(int width, int column);

// The single orders that wait at the best prices. A double-click gives one side the whole unit.
class CQueueUnit : public CDeepQuoteUnit {
public:
    using CDeepQuoteUnit::CDeepQuoteUnit;

    // The height at which each side shows its first rows.
    QSize minimumSizeHint() const override;

protected:
    void DrawPanel(Canvas& canvas) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DrawQueue(Canvas& canvas, BookSide side, int top, int room) const;

    std::optional<BookSide> m_onlySide;
};

// BTURN_UNIT lists the buyers and STURN_UNIT the sellers.
class CBTurnUnit : public CPanelUnit {
public:
    using CPanelUnit::CPanelUnit;

    // A price level, or a seat's number and its broker's name, as the server wrote them.
    const QStringList& Lines() const { return m_lines; }

protected:
    void OnSubjectChanged() override { m_lines.clear(); }
    void RequestData() override;
    void OnAnswer(int kind) override;
    void OnQuote() override;
    void DrawPanel(Canvas& canvas) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Empty for a line that has no room.
    QRect CellOf(int line) const;

    QStringList m_lines;
    int m_hovered = 0;
    bool m_answered = false;
};
