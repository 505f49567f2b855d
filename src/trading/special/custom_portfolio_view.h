// The account's custom portfolios and their members. New portfolios and members come from CPortfolioEditDlg; the
// page deletes them. Each row's key is its section or slot in the file, which sorting leaves alone. The lists and
// every change belong to the account whose file they were read from; the page reads the file again when the
// account changes.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/pages/trade_view.h"
#include "trading/special/portfolio_file.h"

#include <functional>

class CQueryListCtrl;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

void RegisterPortfolioPages();

class CPortfolioEditDlg : public CTradeDialog {
public:
    CPortfolioEditDlg(const QString& portfolioFile, QWidget* parent);

    // After OK: the portfolio that was created or added to.
    QString PortfolioCode() const;

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnPortfolioText();
    void OnCodeTyped();
    void ConfirmCode();
    bool RequestName(const QString& code);

    CPortfolioFile m_file;
    QComboBox* const m_holder;
    QComboBox* const m_portfolio;
    QLineEdit* const m_name;
    QLineEdit* const m_shortName;
    QLineEdit* const m_code;
    QLabel* const m_securityName;
    QPushButton* m_ok = nullptr;
    std::vector<portfolio_record> m_portfolios;
};

class CCustomPortfolioView : public CTradeView {
public:
    explicit CCustomPortfolioView(PageId id);

    void EnableActions(bool enable) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    CPortfolioFile File() const;
    void LoadPortfolios();
    void ShowMembers();
    std::optional<int> SelectedSection() const;
    void AddPortfolio();
    void DeletePortfolio();
    void DeleteMember();
    void DeleteAll();
    // Makes a change of the file, which may wait for its folder while the events run, which may take the page away.
    // True when the file took it and the page is still there. A change that the file did not take is told, and the
    // lists show the file again.
    bool Survives(const std::function<bool()>& change);

    CQueryListCtrl* const m_portfolios;
    CQueryListCtrl* const m_members;
    QLabel* const m_membersTitle;
    QPushButton* m_add = nullptr;
    QString m_account; // whose file the lists show
};
