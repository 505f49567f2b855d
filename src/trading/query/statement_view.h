// Two small pages: the balance of one currency, and the account statement, which goes into a text file.
#pragma once

#include "trading/pages/paged_query.h"
#include "trading/pages/trade_view.h"

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;

class CBalanceView : public CTradeView {
public:
    explicit CBalanceView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    bool RefreshesOnOpening() const override { return true; }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void Query();
    void OnAnswer();

    QComboBox* m_currency;
    QLabel* m_balance;
    QLabel* m_available;
    QWidget* m_button;
};

class CStatementView : public CTradeView {
public:
    explicit CStatementView(PageId id);

    void EnableActions(bool enable) override;
    void OnLeaving() override { m_loader.Stop(); }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void AddExport(QFormLayout& form, const QString& name, bool summary);
    void Export(QLineEdit& path, bool summary);
    void OnAnswer();

    QDateEdit* m_start;
    QDateEdit* m_end;
    QComboBox* m_currency;
    QWidgetList m_buttons;
    CPagedQuery m_loader;
    QString m_path;             // of the export that is under way
    QString m_unsentText;       // its failure when it cannot be asked
    bool m_heldForLine = false; // asked while the line was down: the requester holds it for the new one
};
