// "绩效图": the closing trades of a trading-system test one after another, each as a candle from the total profit
// before it to the total after it, with the turnover below; a keyboard crosshair and a mouse hover tell a trade's
// figures, and Enter or a click lists the trades that made it.
#pragma once

#include "terminal/tools/test_trades.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <array>

class Canvas;
class CTradeDetailDlg;

// The trades shown and the part of them in view, with what the keys do to it.
class PerformanceView {
public:
    struct Trade {
        test_trade_record record;
        float before = 0, after = 0; // the total profit in percent
        int64_t turnover = 0;        // yuan
    };
    static constexpr int kInitialVisible = 60;
    static constexpr int kMinVisible = 6;
    static constexpr int kHidden = -1;

    explicit PerformanceView(const ChartTrades& trades);

    const std::vector<Trade>& Trades() const { return m_trades; }
    int Count() const { return int(m_trades.size()); }
    int First() const { return m_first; }
    int Visible() const { return m_visible; }
    // Of the view: min(count - first, visible).
    int ViewCount() const { return std::max(0, std::min(Count() - m_first, m_visible)); }
    // The crosshair's trade within the view; kHidden when it is not shown.
    int Crosshair() const { return m_crosshair; }
    bool CrosshairShown() const { return m_crosshair != kHidden; }

    enum class Key { Home, End, Escape, Left, Right, ZoomIn, ZoomOut };
    // `fromCursor` places a hidden crosshair: for Left the last view trade left of the mouse, for Right the first
    // one right of it. True when the view scrolled or zoomed, false when the crosshair alone moved.
    bool Press(Key key, bool ctrl, int fromCursor = 0);

    // The trade with its buys just before it, oldest first; as the detail lists them.
    std::vector<test_trade_record> TradesOf(int trade) const;

private:
    void KeepCrosshairInView(int oldFirst);
    int Shift() const;

    std::vector<Trade> m_trades;
    std::vector<test_trade_record> m_all;
    int m_first = 0;
    int m_visible = kInitialVisible;
    int m_crosshair = kHidden;
};

// The turnover scale in ten-thousands of yuan: labels at even steps of 1, 2 or 5 times a power of ten, and the
// turnover at the top of the area, in yuan.
struct TurnoverAxis {
    int64_t ceiling = 1;
    QStringList labels; // from 0 up
};
TurnoverAxis MakeTurnoverAxis(int64_t largest);

class CTestChartWnd : public QWidget {
public:
    explicit CTestChartWnd(const ChartTrades& trades, QWidget* parent = nullptr);

    struct PlacedText {
        QRect rect;
        QString text;
    };
    // Where the captions, the scales' labels and the key hints stand, as the last paint laid them out.
    std::vector<PlacedText> Texts() const;
    // A trade's figures, as the crosshair or the mouse shows them.
    std::vector<PlacedText> InfoTexts(int trade) const;

    const PerformanceView& View() const { return m_view; }
    QPointer<CTradeDetailDlg> LastDetail() const { return m_detail; }
    void OpenTradeDetail(int trade);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Point {
        int x = 0, best = 0, before = 0, worst = 0, after = 0, turnover = 0;
    };

    void Layout();
    void DrawChart(Canvas& canvas);
    void DrawKeyHints(Canvas& canvas) const;
    void DrawInfo(Canvas& canvas, int trade) const;
    void DrawCrosshair(Canvas& canvas) const;
    int TradeLeftOf(int x) const;
    int TradeRightOf(int x) const;

    PerformanceView m_view;
    std::vector<Point> m_points;
    QRect m_frame, m_profit, m_turnover;
    int m_mid = 0;
    std::vector<std::pair<int, int>> m_levels; // of the percentage grid, and their y
    int m_bottom = 0, m_range = 1;             // the percentage scale
    float m_scale = 1;
    TurnoverAxis m_turnoverAxis;
    float m_barRoom = 0;
    std::array<QRect, 2> m_hintRows;
    std::vector<PlacedText> m_texts; // captions and labels
    QPixmap m_picture;               // the chart without crosshair or hover
    bool m_dirty = true;
    int m_hover = -1;
    QPointer<CTradeDetailDlg> m_detail;
};

class CPerformanceChartDlg : public QDialog {
public:
    CPerformanceChartDlg(const ChartTrades& trades, QWidget* parent);

    CTestChartWnd& Chart() const { return *m_chart; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CTestChartWnd* m_chart;
};
