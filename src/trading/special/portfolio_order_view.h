// Buys or sells every member of a custom portfolio at once. The first 确认 asks the centre for each member's quote
// and works out price, quantity and amount; the user may correct them in the list; the second sends one order per
// member and lists how each went in CResultListDlg.
#pragma once

#include "trading/pages/batch_runner.h"
#include "trading/pages/paged_query.h"
#include "trading/pages/trade_view.h"
#include "trading/special/portfolio_file.h"
#include "trading/special/portfolio_orders.h"

#include <QPointer>

#include <set>

class CQueryListCtrl;
class CResultListDlg;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CPortfolioOrderView : public CTradeView {
public:
    explicit CPortfolioOrderView(PageId id);
    ~CPortfolioOrderView() override;

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    struct order_line {
        QString code;
        QString name;
        QString holderCode;
        AccountType holderType = AccountType::None;
        double price = 0;
        QString priceText;
        int quantity = 0;
        QString amountText;
        std::set<int> edited; // columns
    };
    enum class Stage { Ready, Quoting, Prepared, Sending };

    void Activate();
    void LoadPortfolioCombo();
    void ShowStrategy();
    void EnableInputs(bool enable);
    void Confirm();
    void Prepare();
    void Send();
    void OnAnswer();
    void OnQuote(int line, const trade_answer& answer);
    void OnQuotesDone();
    void OnOrderAnswer(const trade_answer& answer);
    void AddResult(bool succeeded, const QString& text);
    void OnSendingDone(const batch_result& result);
    void OnCellClicked(int row, int column);
    void OnCellEdited(qint64 key, int column, const QString& text);
    void ShowLines();
    void AskReset();
    bool SellsNow() const;

    QComboBox* const m_holder;
    QComboBox* const m_operation;
    QComboBox* const m_portfolio;
    QComboBox* const m_priceLevel;
    QComboBox* const m_strategy;
    QLabel* const m_totalLabel;
    QLineEdit* const m_total;
    QPushButton* const m_confirm;
    QPushButton* const m_reset;
    CQueryListCtrl* const m_list;
    QPointer<CResultListDlg> m_results;

    Stage m_stage = Stage::Ready;
    std::vector<order_line> m_lines;
    int m_line = -1; // whose answer is awaited
    bool m_sells = false;
    int m_level = 0;
    PortfolioStrategy m_batchStrategy = PortfolioStrategy::EqualQuantity;
    double m_total_amount = 0;
    int m_okCount = 0;
    int m_failedCount = 0;
    CBatchRunner m_batch;
    CPagedQuery m_positions;
    int m_holdersFilledFor = -1;
    QString m_portfolioAccount; // whose portfolios the combo lists
};
