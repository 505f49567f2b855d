// The intraday chart ("分时图"): today live, today beside the days before it, or one past day.
#pragma once

#include "terminal/quote_units/intraday/intraday_chart.h"
#include "terminal/quote_units/intraday/intraday_texts.h"
#include "terminal/quote_units/intraday/mine_marks.h"
#include "terminal/units/charts/chart_unit.h"

class CMyToolTipCtrl;
struct RangePoint;

// What all intraday charts share. It is not saved.
struct intraday_options {
    bool multiDay = false;
    int previousDays = 1;
    bool limitAxis = false; // the price scale reaches the day's limits
};
inline intraday_options g_intradayOptions;

// Styles 0 to 2 are the big chart, by its first LowerPane; only that takes keys and the mouse.
class CZstUnit : public CChartUnit {
public:
    explicit CZstUnit(const new_unit_info& info);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    void OnHostTimer(HostTimer timer) override;
    StockList LiveStocks() const override;

    const IntradayChart& Chart() const { return m_chart; }
    const MineMarks& Mines() const { return m_mines; }
    std::vector<ColoredText> Title() const;
    // Where its lines cross, while they are shown.
    std::optional<QPoint> Crosshair() const { return m_following ? m_pointer : std::nullopt; }

private:
    // The wParam of UM_MOVE_CURSOR.
    enum class CursorMove { First, BackTen, ForwardTen, Last, Next };
    struct Drag {
        QPoint from;
        QPoint to;

        bool IsRange() const { return std::abs(to.x() - from.x()) > 10; }
    };

    bool IsBig() const { return m_chart.size == ChartSize::Big; }
    bool IsLive() const { return HistoryDate() == 0; }
    bool InAnalysisView() const;
    // Nothing that was asked for the last load is still awaited.
    bool IsSettled() const;
    int ShownDate() const;
    void BindCommands();

    // Loading
    void OnSubjectChanged() override;
    void RequestData() override;
    void OnAnswer(int kind) override;
    void OnStockPushed(StockIndex stock) override;
    void Fetch(const stock_code_record& stock, int date, int kind, DaySeries& day);
    void LoadPreviousDays();
    void LoadOverlays();
    void RequestLowerSeries();
    void TakeQuotes();
    void AskMineTitles();
    // With ActTogether, an open diary window takes the entries of this chart's security.
    void RefreshGgbwTitles() const;

    // Modes
    void CycleLowerPane(int step);
    void ShowPreviousDays(int count);
    void ToggleHalfDay();
    bool SetReplaying(bool replaying);
    void MoveReplay(CursorMove move);
    void SetCursorLinked(bool linked);
    int GetOverlayCount() const override { return int(m_chart.overlays.size()); }
    void AddOverlay() override;
    void RemoveOverlays() override { Reload(); }
    void ApplyAutoOverlays() override { Reload(); }

    // Painting
    void Layout() override;
    void Draw(Canvas& canvas) override;
    void DrawOverlay(Canvas& canvas) override;
    void Rescale();
    bool IsTooSmall() const;
    bool HasCornerMenu() const;
    QRect MarkRect(const zst_mine_mark& mark) const;
    void DrawTitle(Canvas& canvas) const;
    void DrawWarningPrices(Canvas& canvas) const;
    void DrawMineMarks(Canvas& canvas) const;
    void DrawInfoBox(Canvas& canvas, int x) const;

    // Keys and mouse
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool TakeKey(const QKeyEvent& key);
    bool TakeEnter();
    bool TakeEscape();
    void MarkRangeEnd();
    void StepCrosshair(int minutes);
    void PutCrosshairAt(int x);
    void ShowCrosshair(std::optional<QPoint> point);
    void SelectMineMark(int step);
    const zst_mine_mark* MarkAt(QPoint point) const;
    void ShowMines(int title) const;
    // With ActTogether, an open news window takes the titles of this chart's security and day.
    void FollowMines() const;
    RangePoint XToDayMinute(int x) const;
    void ShowStatistics(bool wholeAxis);
    void ShowStatistics(const RangePoint& start, const RangePoint& end);

    IntradayChart m_chart;
    MineMarks m_mines;
    CMyToolTipCtrl* m_tip;
    LowerPane m_wantedLowerPane = LowerPane::None;
    bool m_arrived = false;
    bool m_halfDay = false;
    bool m_following = false; // the crosshair goes with the pointer
    bool m_linked = false;    // and the neighbours with the crosshair
    std::optional<QPoint> m_pointer;
    QPoint m_lastMouse; // on the screen
    std::optional<Drag> m_drag;
    Drag m_lastDrag;
    std::optional<int> m_rangeMark;
};
