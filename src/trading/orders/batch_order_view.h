// The pages that buy or sell one security for several shareholders of the account at once, one order each: the same
// quantity for a run of them, a total over those that hold it, or the shares chosen in CBatchHolderSelectDlg.
#pragma once

#include "trading/orders/batch_order.h"
#include "trading/orders/order_page.h"

class COrderQuotePanel;
class CQueryListCtrl;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
struct order_quote;

void RegisterBatchOrderPages();

class CBatchOrderView : public COrderPage {
public:
    explicit CBatchOrderView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnLeaving() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddRow(const QString& caption, const QWidgetList& widgets);
    void ConnectInputs();
    void Step(QLineEdit* edit, int steps);
    void Activate() override;
    void OnHoldersLoaded() override { ResetInput(false, true); }
    void OnRequestEnded() override;
    void ApplyMode(int mode);
    BatchMode Mode() const;
    bool Lending() const;
    void ShowCaptions();
    void ProcessCode();
    // The quote and holding of the security on show.
    void AskAboutCode();
    void AskAboutCodeAgain(int) override { AskAboutCode(); }
    void ShowAccountCounts();
    void OnStartEdited();
    void OnCountEdited();

    bool IsSettled() const override;
    bool MayAsk() const override { return !m_batch.IsRunning() && !m_submitting; }
    QString CodeOf(int) const override { return m_security.code; }
    bool SendQuestion(const question& asked) override;
    void OnQuestionUnsent(const question& asked) override;
    bool MayRefresh() const override;
    void OnOrderAnswer(const trade_answer& answer) override;
    void OnPositionsStored() override;
    void ShowAnswer(const question& asked, const trade_answer& answer) override;
    void ApplyOrderQuote(const order_quote& quote) override;
    void RequestMaxQuantityIfChanged();
    void ShowMaximum();
    void ShowAverage();

    stock_order CurrentOrder() const;
    void Submit();
    bool CheckRun();
    std::optional<std::vector<batch_item>> MakeBatch(const stock_order& order, batch_terms& terms);
    void SendBatch(const stock_order& order, std::vector<batch_item> items);
    void OnBatchFinished(const batch_result& result, int orders);

    const OrderSide m_side;
    const QString m_modeKey;
    QFormLayout* const m_rows;
    QComboBox* const m_mode;
    QLineEdit* const m_code;
    QLabel* const m_name;
    QLineEdit* const m_price;
    QLabel* const m_funds;
    QLabel* const m_maximum;
    QPushButton* const m_query;
    QLabel* const m_accounts;
    QLabel* const m_usable;
    QLineEdit* const m_start;
    QLineEdit* const m_count;
    QLabel* const m_average;
    QLineEdit* const m_quantity;
    QPushButton* const m_submit;
    COrderQuotePanel* const m_panel;
    CQueryListCtrl* const m_list;
    std::array<QLabel*, 3> m_captions{}; // of the maximum, the quantity and the price
    std::array<QLabel*, 3> m_units{};

    order_security m_security;
    shareholder m_holder;
    QString m_maxTerms; // of the last maximum asked for
    double m_interest = 0;
    bool m_centreLimits = false;
    int m_repoDays = 0;

    CBatchRunner m_batch;
    bool m_submitting = false;
    BatchMode m_batchMode = BatchMode::Even;
};
