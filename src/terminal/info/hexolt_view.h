// The view "Hexolt" (高级行情功能): the advanced quote functions, drawn by a small panel of the terminal's own. Its one
// function, 分布图 (.920), counts the A shares by how far each has risen or fallen today; a stock chosen while the
// view is in front is marked in its range.
#pragma once

#include "libs/info_client/scheme_records.h"
#include "terminal/core/securities/markets.h"
#include "terminal/workspace/terminal_view.h"

#include <array>
#include <optional>

class QTimer;

constexpr char kHexoltView[] = "Hexolt";
constexpr int kDistributionFunction = 0;

// The ranges of today's change, in per cent, falling to rising; the seventh holds the unchanged shares.
constexpr int kChangeRangeCount = 13;
constexpr int kUnchangedRange = 6;

struct change_distribution {
    std::array<int, kChangeRangeCount> counts{};
    int suspended = 0; // no trade yet today

    int Rising() const;
    int Falling() const;
};

// The range of a change in per cent.
int ChangeRangeOf(float percent);
QString ChangeRangeLabel(int range);
// Today's change of the stock, in per cent; none while it has not traded.
std::optional<float> TodaysChange(StockIndex stock);
change_distribution CountChanges(const StockList& stocks);

// How the terminal hands its colours and fonts to the advanced quotes, which draw in those colours from then on.
void HEXOLT_Scheme(tag_OP_Scheme_Color colors, tag_OP_Scheme_Font fonts, tag_OP_Scheme_Menu menu);
// One of the colours handed over; before any, that of the terminal's own scheme.
QColor HexoltColor(tag_OP_Scheme_Color::Entry entry);

class CHexoltView : public CTerminalView {
    Q_OBJECT
public:
    CHexoltView();

    StockIndex GetCurrentStock() const override { return m_stock; }
    // Marks the stock in the function that shows.
    bool ShowStock(StockIndex stock) override;
    void OnActivateView(bool active) override;
    void ReloadView() override { Recount(); }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

    // A function of the view; false for a code that it does not have.
    bool ShowFunc(int function);
    const change_distribution& Distribution() const { return m_distribution; }
    // The text of the stock that is marked; empty without one.
    QString StockLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Recount();

    QTimer* m_timer;
    int m_function = kDistributionFunction;
    StockIndex m_stock = kNoStock;
    change_distribution m_distribution;
};

// Opens the view on a function, after the quotes of the whole market are fresh enough.
void ShowAdvancedQuotes(int function);
