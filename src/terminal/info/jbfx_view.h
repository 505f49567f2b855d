// The view "Jbfx" (基本分析): the main functions of the fundamental analysis as tabs across the top, the functions of
// the chosen one as tabs down the left, and the list of the chosen function in the rest. Each list is made when it
// first shows and kept; a main function remembers the function that showed when the user left it.
#pragma once

#include "terminal/info/finance_list.h"
#include "terminal/info/info_view.h"

#include <map>

class CSkinTabStrip;
struct strip_tab_change;

constexpr char kJbfxView[] = "Jbfx";

class CJbfxView : public CInfoView {
    Q_OBJECT
public:
    explicit CJbfxView(CFinanceDataModule& data);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

    CSkinTabStrip& MainTabs() const { return *m_mainTabs; }
    CSkinTabStrip& SubTabs() const { return *m_subTabs; }
    // The list that shows, or none when the main function has no functions.
    CFinanceListWnd* CurrentList() const;
    void SelectMainFunction(int index);
    void SelectFunction(int index);

protected:
    void ShowStoredStock() override;
    QWidget* FocusWidget() const override { return CurrentList(); }
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FillMainTabs();
    void FillSubTabs(int main);
    void OnMainTabChanged(const strip_tab_change& change);
    void ShowSelected();
    void ShowOnlyCurrent();
    QRect ListArea() const;

    CFinanceDataModule& m_data;
    CSkinTabStrip* m_mainTabs;
    CSkinTabStrip* m_subTabs;
    bool m_noSetting = false;
    int m_currentMain = -1;
    int m_currentFunction = -1;
    std::map<int, CFinanceListWnd*> m_lists; // by main function x 50 + function
};
