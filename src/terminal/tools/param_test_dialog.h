// The window of the parameter tests: a formula, a list of securities, a period, dates and a purpose; the results
// one row a security, and from a row the trades that made them.
#pragma once

#include "terminal/tools/param_test.h"
#include "terminal/tools/test_run_dialog.h"

#include <QPointer>

class CColorLabel;
class CColorProgressCtrl;
class CTradeDetailDlg;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

constexpr char kAverageRowText[] = "综合平均";
constexpr char kNoTradingParamsText[] = "测试完毕:没有一组参数产生交易";

class CParamTestDlg : public CTestRunDialog {
public:
    // FORMULA_CONDITION or FORMULA_SYSTEM.
    CParamTestDlg(int kind, QWidget* parent);

    enum Purpose { BestParams, ParamReturn };
    // The statistics columns that a parameter-return test shows, by their position in its full table.
    static constexpr int kColumnCount = 13;

    const StockList& Stocks() const { return m_stocks; }
    void AddStocks(const StockList& stocks);
    void DeleteSelectedStocks();
    void DeleteAllStocks();
    void SetPurpose(Purpose purpose);
    void ToggleColumn(int flag);
    // 开始测试.
    void OnOK();
    // 绩效图, while any row is selected: the trades of every listed security at the values typed in.
    void OnPerformanceChart();
    // 个股明细, or a double click: the trades of the selected row's security.
    void OnStockDetail();
    void SortByColumn(int column);

    QTreeWidget& Results() const { return *m_results; }
    CColorLabel& Status() const { return *m_status; }
    QPointer<CTradeDetailDlg> LastDetail() const { return m_detail; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* MakeSettings();
    void FillFormulas();
    tag_INDEXINFO* Formula() const;
    void OnFormulaChanged();
    void ShowParamEdits();
    void OnUsageNote();
    void OnEditFormula();
    void OnAddStocks();
    void OnMoreStats();
    void BuildResultColumns();
    void FillStockList();
    void ShowButtons();
    bool HasSelectedStockRow() const;
    void DisableControls();
    void EnableControls();
    bool Poll();
    ParamTestSetup Setup() const;
    ParamValues TypedValues() const;
    void ShowReturnRow(QTreeWidgetItem& row, const StockTestResult& result, std::vector<double>& sums) const;
    void ShowBestRow(QTreeWidgetItem& row, const StockTestResult& result) const;
    void RunSearch(const ParamTestSetup& setup);
    void RunReturns(const ParamTestSetup& setup);
    QTreeWidgetItem* RowOf(StockIndex stock) const;

    const int m_kind;
    StockList m_stocks;
    std::array<bool, kColumnCount> m_columns;
    Purpose m_purpose = ParamReturn;
    int m_slot = kDaySlot; // the period last read by a run, a detail or 修改公式
    int m_rememberedRow = 0;
    QPointer<CTradeDetailDlg> m_detail;

    QComboBox* m_formulas;
    QPushButton* m_usageNote;
    QPushButton* m_editFormula;
    QPushButton* m_moreStats;
    QTreeWidget* m_results;
    CColorLabel* m_status;
    QPushButton* m_stockDetail;
    QPushButton* m_chart;
    QComboBox* m_periods;
    CColorProgressCtrl* m_progress;
    QLineEdit* m_stockCount;
    QRadioButton* m_bestParams;
    QRadioButton* m_paramReturn;
    QComboBox* m_targets;
    std::array<QLineEdit*, kMaxFormulaParams> m_params;
    QRadioButton* m_withFees;
    QRadioButton* m_withoutFees;
    QDateEdit* m_start;
    QDateEdit* m_end;
    QLineEdit* m_statPeriod;
    QPushButton* m_addStocks;
    QPushButton* m_deleteStocks;
    QPushButton* m_deleteAll;
    QPushButton* m_ok;
    QPushButton* m_close;
};
