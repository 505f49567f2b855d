// The K-line chart as a unit. It joins the chart to its host: loading, commands, messages, keys and the mouse.
#pragma once

#include "terminal/kline/chart/indicator_actions.h"
#include "terminal/kline/lines/line_editor.h"
#include "terminal/kline/mouse/chart_mouse.h"
#include "terminal/kline/series/bar_loader.h"
#include "terminal/kline/series/info_titles.h"
#include "terminal/units/charts/chart_unit.h"
#include "terminal/workspace/text_export.h"

class CMyToolTipCtrl;
class CPeriodSelectDlg;
class IndicatorTabs;

class CFxtUnit : public CChartUnit, public TextExporter {
public:
    explicit CFxtUnit(const new_unit_info& info);
    ~CFxtUnit() override;

    const KLineChart& Chart() const { return m_chart; }
    // Ignored while a page of bars is awaited.
    void SetPeriod(KLINE_PERIOD period);
    // Tells the user when the file cannot be written.
    void StartTextExport(const QString& path, std::function<void()> written) override;

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    void LoadOptions(const Profile& profile, const QString& section) override;
    void SaveOptions(Profile& profile, const QString& section) const override;

protected:
    void OnSubjectChanged() override;
    void RequestData() override;
    void OnAnswer(int kind) override { OnLoaded(m_loader.OnAnswer(kind)); }
    void OnAnswerFailed(int kind) override;
    void OnStockPushed(StockIndex) override { UpdateLastBar(); }
    void Layout() override;
    void Draw(Canvas& canvas) override;
    void DrawOverlay(Canvas& canvas) override;

    int GetOverlayCount() const override { return int(m_chart.panes.Overlays().size()); }
    void AddOverlay() override;
    void RemoveOverlays() override;
    void ApplyAutoOverlays() override;

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool IsSmall() const { return m_chart.frame.small; }
    bool HasBars() const { return m_chart.window.Count() > 0; }
    // For the next chart to start with.
    void LeaveStateBehind();
    void BindChartCommands();
    void BindIndicatorCommands();
    void BindDrawingTools();
    void DrawToolCommand(DrawTool command);

    // After a change of the items or the bars.
    void Refresh();
    // Repaints what the change asks for, and tells the floating window and the host.
    void Show(ChartChange change);
    void RefreshDataWindow();
    // Show, after opening the floating window for the crosshair.
    void ShowWithDataWindow(ChartChange change);

    void ResetSeries(KLINE_PERIOD period);
    void Load();
    void OnLoaded(BarLoader::Result result);
    void UpdateLastBar();
    void OnMineTitles(int codeNumber);
    // With ActTogether, an open news window takes the titles of this chart's security.
    void FollowMines() const;

    void SetAxis(AxisKind kind);
    void SetChartMode(ChartMode mode);
    void SetPaneCount(int count);
    void ChooseAdjustment(int tqType);
    void SetAdjustMode(int tqType);
    void ChooseLineColour();
    MsgResult SetIndication(MsgParam kind, MsgParam index);
    void OnDropped(MsgParam kind, MsgParam index);

    // Each is false for a key that it has no use for.
    bool OnChartKey(int key, Qt::KeyboardModifiers modifiers);
    bool OnCursorKey(int key, Qt::KeyboardModifiers modifiers);
    bool LeaveCursor();
    void Zoom(bool in);
    void JumpCursor(bool toOldest, bool scroll);
    void MarkInterval();
    void ShowRangeStatistics();
    void RunIntervalDialog(int oneBar, int otherBar);
    void ShowEvent(EventKind kind, int record);
    bool HasHistoryDays() const;
    void RecallHistoryDay(bool underPointer);
    MsgResult StepDay(int step);
    void OpenContextMenu(QPoint point);
    // False when the press is not for the drawn lines.
    bool PressDrawnLines(QPoint point);
    void UpdateCursor(QPoint point);

    KLineChart m_chart;
    BarLoader m_loader;
    std::optional<KLINE_PERIOD> m_pendingPeriod; // chosen while the bars were on their way
    InfoTitles m_titles;
    ChartMouse m_mouse;
    LineEditor m_lines{m_chart, this};
    IndicatorActions m_indicators;
    int m_defaultShown; // bars, at the next fresh load
    bool m_firstLoadDone = false;
    QRegion m_cursorRegion; // what the last crosshair covered
    CMyToolTipCtrl* m_tip;
    CPeriodSelectDlg* m_dataWindow;
    IndicatorTabs* m_tabBar;
};
