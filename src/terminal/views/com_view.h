// The analysis view: a chart with its side column, a full-page list, or several securities' charts at once.
#pragma once

#include "platform/profile.h"
#include "terminal/units/unit_view.h"
#include "terminal/views/analysis_pages.h"
#include "terminal/views/stock_pager.h"

#include <QPointer>

#include <span>

class CTabBar;
class ReplayBar;

class CComView : public CUnitView {
    Q_OBJECT
public:
    CComView();

    AnalysisPage Page() const { return m_page; }
    void ShowPage(AnalysisPage page);
    // The charts of the stock and of those that follow it in the list.
    void ShowSeveral(StockIndex first);

    StockIndex GetCurrentStock() const override;
    StockList GetStockList() const override { return m_pager.List(); }
    void SetStockList(const StockList& stocks) override { m_pager.SetList(stocks); }
    bool ShowStock(StockIndex stock) override;
    void OnActivateView(bool active) override;
    ToolbarSet OwnToolbarSet() const override;
    void ReloadView() override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

    static bool HasFunction(int function);

protected:
    void LayoutUnits() override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Slot { kMain, kPanel, kSideList, kDeepPanel, kDeepList, kSecondChart, kSecondPanel };
    enum class Arrangement { One, Two, Several };
    struct Cell {
        UnitChoice unit;
        StockIndex stock;
    };

    void BindCommands();
    void ExecFunction(int function);
    void ShowIndexChart(const IndexChart& chart);
    void ShowIntraday(int style);
    void ShowOne(AnalysisPage page);
    void ToggleTwoStocks();
    void PageStocks(int step);
    void GoBack();
    void OnUnitActivated(CUnit* unit);
    bool OnSeveralKey(CUnit& unit, QKeyEvent& event);
    void ShowCursorDay(int date);
    void StartReplay();
    void EndReplay();

    // Makes the units that the state below asks for, keeping those that are already right, and loads them.
    void Rebuild();
    void AnnounceToolbar() const;
    std::map<int, Cell> WantedCells() const;
    void AddSideCells(std::map<int, Cell>& cells) const;
    void ReplaceUnit(int slot, UnitChoice choice);
    const SideTab& CurrentSideTab() const;
    StockIndex ShownStock() const;
    bool HasSideColumn() const;
    bool HasDeepColumn() const;

    CTabBar* MakeTabs(const char* name, std::span<const SideTab> tabs, int& current);
    void LayOutColumn(const QRect& column, Slot panel, Slot list, CTabBar* tabs);
    void LayOutSeveral();

    SecurityId m_security; // with several charts, the first one's
    SecurityId m_secondSecurity;
    StockPager m_pager;
    AnalysisPage m_page = AnalysisPage::KLine;
    AnalysisPage m_lastChart = AnalysisPage::KLine;
    Arrangement m_arrangement = Arrangement::One;
    int m_intradayStyle = ZST_BIG;
    int m_sideTab = 0;
    int m_deepTab = 0;
    bool m_sideColumnShown = true;
    bool m_deepColumnShown = false;
    bool m_cursorsLinked = false;
    bool m_linkSent = false; // whether the units were last told to link their cursors
    // What a unit leaves for the next one of its type, such as the K-line chart's period.
    Profile m_unitOptions;

    CTabBar* m_sideTabs;
    CTabBar* m_deepTabs;
    QPointer<ReplayBar> m_replay;
};
