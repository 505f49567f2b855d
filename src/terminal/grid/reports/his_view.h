// The view "His" (报表分析): four analysis reports over one list, one of them shown at a time.
#pragma once

#include "terminal/units/unit_table.h"
#include "terminal/workspace/list_window.h"
#include "terminal/workspace/terminal_view.h"

#include <array>

class CReportGrid;
class CIntervalReport;

enum ReportNumber : int { kHotBlockReport = 0, kHistoryReport = 1, kStrengthReport = 2, kIntervalReport = 3 };
constexpr int kReportCount = 4;

// Whether the report is part of this build.
bool IsReportBuilt(int report);
// The report that a new view shows first; the report commands and the period ranking set it.
inline int g_startReport = kIntervalReport;

class CHisView : public CTerminalView {
    Q_OBJECT
public:
    CHisView();
    ~CHisView() override;

    // The interval kind matters only for the interval report.
    void ShowReport(int report, int intervalKind = 0);
    int ShownReport() const { return m_shownReport; }
    int IntervalKindShown() const { return m_intervalKindShown; }
    // Null for a report that is not built.
    CReportGrid* Report(int report) const { return m_reports[report]; }
    CReportGrid* Shown() const { return m_reports[m_shownReport]; }
    ListId List() const { return m_list; }
    // Remembers the list and gives it to the report shown, if that lists stocks.
    void ShowList(ListId list, bool remember = true);

    StockIndex GetCurrentStock() const override;
    StockList GetStockList() const override;
    bool ShowStock(StockIndex stock) override;
    ToolbarSet OwnToolbarSet() const override;
    void ApplyColors() override;
    void ReloadView() override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    std::vector<const CommandTarget*> InnerTargets() const override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ShowsStocks() const;
    void BindListCommands();
    void OnReportListChanged(CReportGrid* report);

    CUnitTable m_units;
    std::array<CReportGrid*, kReportCount> m_reports{};
    CIntervalReport* m_interval = nullptr;
    int m_shownReport;
    int m_previousReport = -1;
    std::array<bool, kReportCount> m_shownOnce{};
    std::array<int, kReportCount> m_dataDates{}; // the last local day of each report's figures
    int m_intervalKindShown = 0;
    ListId m_list;
    bool m_keepList = false; // a list is shown that the view does not remember
};
