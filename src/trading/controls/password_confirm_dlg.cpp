#include "trading/controls/password_confirm_dlg.h"

#include "libs/skin/soft_keyboard.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/safe_edit.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_dialog.h"
#include "trading/session/environment.h"
#include "trading/session/message_box.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int kMaxAttempts = 3;
constexpr int kTextWidth = 360;

struct purpose_texts {
    const char* label;
    const char* explanation;
};

// In the order of ConfirmPurpose.
constexpr purpose_texts kTexts[] = {
    {"主帐号交易密码:",
     "   为了确保您的资金和股票安全,重置 \"每次买卖委托校验密码\" 功能选项,需要校验主帐号交易密码,请输入确认."},
    {"当前帐号交易密码:",
     "   为了确保您的资金和股票安全,系统开启了 \"每次买卖委托校验密码\" 功能,委托指令发出之前需要确认您的当前帐号交易密码,您可以在交易系统设置的参数设置选项中决定是否使用该功能."},
    {"主帐号交易密码:", "   交易界面已锁定,请输入主帐号交易密码解锁."},
    {"交易密码:", "\r\n\r\n    查询认证口令需要核实您的交易密码,请输入."},
};

void StopCheckingOrders()
{
    g_tradeSettings.checkOrderPassword = false;
    RememberChoice("Other", "CHECKPWD", 0);
}

class CPasswordConfirmDlg : public CTradeDialog {
public:
    CPasswordConfirmDlg(ConfirmPurpose purpose, QWidget* parent) : CTradeDialog("密码确认", parent), m_purpose(purpose)
    {
        const purpose_texts& texts = kTexts[int(purpose)];
        QBoxLayout* layout = MakeColumn();
        layout->addWidget(MakeExplanation(texts.explanation));
        layout->addLayout(MakePasswordRow(texts.label));
        layout->addLayout(MakeButtons());
        m_password->setFocus();
    }

private:
    static QLabel* MakeExplanation(const QString& text)
    {
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        label->setMinimumWidth(kTextWidth);
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(colors);
        return label;
    }

    QLayout* MakePasswordRow(const QString& label)
    {
        m_password->SetLimits(g_serverOptions.tradePassword);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(label));
        row->addWidget(m_password, 1);
        row->addWidget(MakeKeyboardButton());
        return row;
    }

    QLayout* MakeButtons()
    {
        m_neverAgain->setObjectName("neverAgain");
        m_neverAgain->setVisible(m_purpose == ConfirmPurpose::Order);
        CTradeButton* ok = MakeButton("确定", "ok", [this] { OnOk(); });
        ok->setDefault(true);
        QWidget::setTabOrder(m_password, m_neverAgain);
        return MakeButtonRow({m_neverAgain}, {ok, MakeCancelButton()});
    }

    void OnOk()
    {
        m_password->setFocus();
        if (m_password->IsEmpty())
            return RefuseInput(m_password, "请输入您的交易密码.");
        if (!RefuseMisfit(*m_password))
            return;

        const trade_account& account = m_purpose == ConfirmPurpose::Order ? CurrentSession() : MainSession();
        if (m_password->MatchesSealed(account.login.password)) {
            // The save may wait for the folder while the events run, which may close the dialog, as a lock of the
            // window does, or take it away: then nothing is confirmed.
            const QPointer self(this);
            if (m_neverAgain->isChecked())
                StopCheckingOrders();
            if (self && isVisible())
                accept();
            return;
        }
        m_password->Clear();
        if (++m_wrongAttempts == kMaxAttempts) {
            reject();
            return TradeMessageBox("密码错误,请核实!", PromptIcon::Warning);
        }
        RefuseInput(m_password, "密码错误,请核实!", PromptIcon::Warning);
    }

    ConfirmPurpose m_purpose;
    CSafeEdit* m_password = MakeSafeEdit("confirmPassword");
    QCheckBox* m_neverAgain = new QCheckBox("下次不再提示", this);
    int m_wrongAttempts = 0;
};

} // namespace

bool ConfirmTradePassword(ConfirmPurpose purpose, QWidget* parent)
{
    // On the heap: the parent may be destroyed while the dialog is open, and takes it along.
    const QPointer dialog = new CPasswordConfirmDlg(purpose, parent);
    const bool confirmed = dialog->exec() == QDialog::Accepted;
    delete dialog;
    return confirmed;
}
