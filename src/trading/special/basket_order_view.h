// Trades a basket that the centre keeps: the first press opens a batch and has the centre work out the basket's
// lines, which the user may correct; the second sends the lines one by one and then confirms the batch. A line that
// fails cancels the batch: it is never confirmed. A line whose answer never came leaves the batch's fate unknown,
// and the user is told so, line by line.
// A portfolio basket goes to a target number of shares, at a chosen price level, and sends every line. An ETF
// basket buys or sells an ETF's components for a number of its shares, with a strategy for each line, and sends
// only the lines that the user changed: the centre orders the others as it worked them out.
#pragma once

#include "platform/prompts.h"
#include "trading/pages/batch_runner.h"
#include "trading/pages/list_columns.h"
#include "trading/pages/paged_query.h"
#include "trading/pages/trade_view.h"
#include "trading/session/requests/basket_requests.h"

#include <span>

class CQueryListCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

void RegisterBasketPages();

// What became of a line of a batch that was not confirmed.
enum class LineFate { Unsent, Unanswered, Accepted, Refused };
struct basket_line_fate {
    QString code;
    LineFate fate = LineFate::Unsent;
    QString reason; // the centre's, of a refused line
};

// What the user is told of such a batch: cancelled when every line that went out was answered, else unknown, with
// what to do before sending it again. Each line is named by its fate, and a refused one with its reason.
QString BasketFailureText(std::span<const basket_line_fate> lines, bool etf);

class CBasketOrderView : public CTradeView {
public:
    explicit CBasketOrderView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    struct line {
        basket_row row;
        int direction = 0;
        bool modified = false;
        // Of an ETF's component
        int stockQuantity = 0;
        int basketQuantity = 0;
        int substitution = 0;
    };

    void Activate();
    void QueryChoices();
    void QueryCodes();
    void OnAnswer();
    void OnChoicesOrCodes(const trade_answer& answer, uint16_t tag);
    void OnBatchOpened(const trade_answer& answer);
    void OnListPage(const trade_answer& answer);
    void OnConfirmation(const trade_answer& answer);
    void ApplyOperation();
    void TakeBasketCode();
    void EnableInputs(bool enable);
    void SetStage(int stage);
    void Confirm();
    void OpenBatch();
    void SendLines();
    void OnLineAnswer(const trade_answer& answer);
    void OnLineEnded();
    void OnSendingDone();
    void ConfirmBatch();
    void ShowBasketList();
    void ShowFunds();
    double LineAmount(int index) const;
    bool CountsInFunds(int index) const;
    void OnCellClicked(int row, int column);
    void OnCellEdited(qint64 key, int column, const QString& text);
    // Of an ETF basket's line; false when the line takes no change.
    bool EditEtfLine(line& basket, int row, FieldId id, const QString& text);
    void OpenLineStrategy(int row, int column);
    void CloseLineStrategy(bool take);
    QString StrategyText(int strategy) const;
    StructId ListQuery() const { return m_etf ? StructId::EtfComponents : StructId::PortfolioComponents; }
    BasketKind Kind() const { return m_etf ? BasketKind::Etf : BasketKind::Portfolio; }
    void Fail(const QString& text, PromptIcon icon = PromptIcon::Information);
    void ResetPage();
    shareholder Holder() const;

    const bool m_etf;
    QComboBox* const m_holder;
    QComboBox* const m_operation;
    QComboBox* const m_basket;
    QComboBox* const m_priceLevel;
    QLineEdit* const m_shares;
    QPushButton* const m_confirm;
    QPushButton* const m_reset;
    QLabel* const m_fundsLabel;
    QLabel* const m_funds;
    QCheckBox* const m_useInventory; // ETF only
    QComboBox* const m_lineStrategy; // over a line's strategy cell, ETF only
    CQueryListCtrl* const m_list;

    int m_stage = 1;             // 1 asks for the lines, 0 sends them
    bool m_choicesKnown = false; // the centre's strategies or price levels, and its baskets, have come
    QString m_basketCode;
    basket_batch m_batch;
    QString m_choiceText;
    query_columns m_columns;
    std::vector<line> m_lines;
    double m_estimatedFunds = 0;
    CPagedQuery m_listQuery;
    CBatchRunner m_sending;
    std::vector<basket_line_fate> m_fates; // of the lines being sent
    int m_lineOut = -1;                    // the line whose answer is awaited
    int m_sendingAccount = 0;
    uint64_t m_sendingLine = 0; // the session's line that the batch went out on
    bool m_confirming = false;  // the batch's confirmation is awaited
    qint64 m_strategyKey = -1;  // the line whose strategy is being chosen
    int m_strategyColumn = -1;
};
