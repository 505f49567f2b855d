#include "terminal/login/accounts/register_user_dialog.h"

#include "platform/desktop.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/message_box.h"
#include "terminal/login/accounts/account_dialogs.h"
#include "terminal/login/form_parts.h"

#include <QBoxLayout>

namespace {

constexpr char kCancelled[] = "注册被取消.";

class CRegisterUserDlg : public QDialog {
public:
    explicit CRegisterUserDlg(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("注册新用户");
        auto* column = new QVBoxLayout(this);
        column->setSizeConstraint(QLayout::SetFixedSize);
        column->setSpacing(12);
        column->addWidget(MakeHeading("欢迎您成为我们的注册用户."));
        column->addWidget(new QLabel("注册用户可以享受到我们提供的更高级的服务.\n\n注册前请先确认是我公司的交易客户."));
        column->addWidget(m_status);
        column->addWidget(m_buttons);
    }

    const user_credentials& User() const { return m_user; }

    void accept() override
    {
        QWidget* ok = m_buttons->buttons().front();
        ok->setEnabled(false);
        const bool registered = RunRegistration();
        m_client.Close();
        ok->setEnabled(true);
        registered ? QDialog::accept() : ok->setFocus();
    }

    void reject() override
    {
        m_client.Close();
        QDialog::reject();
    }

private:
    bool Fail(const QString& status)
    {
        m_status->SetText(status);
        return false;
    }

    bool RunRegistration()
    {
        CTradeAccountDlg account(CTradeAccountDlg::Purpose::Registration, this);
        if (account.exec() != Accepted)
            return Fail(kCancelled);
        m_status->SetText("正在初始化安全代理...");
        const std::optional<QString> key = m_client.VerifyAccount(account.Account());
        if (!key)
            return Fail(m_client.GetStatus());
        m_status->SetText("校验成功.");

        CUserSignUpDlg signUp(this);
        do {
            if (!isVisible() || signUp.exec() != Accepted)
                return Fail(kCancelled);
        } while (!Register(signUp, account.Account().branch, *key));
        m_status->SetText("注册用户成功.你现在可以连接主站了.");
        m_user = signUp.User();
        return true;
    }

    bool Register(const CUserSignUpDlg& signUp, const QString& branch, const QString& key)
    {
        using enum CUserHostClient::Registration;
        m_status->SetText("正在注册用户...");
        auto result = m_client.RegisterUser(signUp.Way(), branch, key, signUp.User(), false);
        if (result == AccountHasUser &&
            ShowMessageBox(
                "该交易帐号已经注册了一个用户,\n若注册新用户名,您已注册的用户将不能登录该系统.\n是否重新注册?",
                PromptIcon::Information, PromptButtons::YesNo, true) == Button::Yes)
            result = m_client.RegisterUser(signUp.Way(), branch, key, signUp.User(), true);
        if (result != Done && isVisible()) {
            m_status->SetText(m_client.GetStatus());
            ShowMessageBox(m_client.GetStatus(), PromptIcon::Error);
        }
        return result == Done;
    }

    CUserHostClient m_client;
    user_credentials m_user;
    CColorLabel* m_status = MakeStatusLine();
    QDialogButtonBox* m_buttons = MakeOkCancel(this, "开始注册");
};

} // namespace

std::optional<user_credentials> RegisterNewUser(QWidget* parent)
{
    if (g_connectConfig.onlyWebUser) {
        OpenWebAddress(g_connectConfig.webRegisterUrl);
        return std::nullopt;
    }
    CRegisterUserDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    g_sessionUser = dialog.User().name;
    g_sessionPassword = dialog.User().password;

    const QString done = g_connectConfig.hasWebRelation
                             ? "新用户注册成功.您现在可以连接主站了.\n该用户可以同时登录本系统和网站."
                             : "新用户注册成功.您现在可以连接主站了.";
    ShowMessageBox(
        done +
            "\n进入行情系统后,请点击系统菜单下的用户信息项,填写您的其他相关信息.\n(如忘记用户名和密码可重新进行注册!)",
        PromptIcon::Information);
    return dialog.User();
}
