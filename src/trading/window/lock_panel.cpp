#include "trading/window/lock_panel.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/soft_keyboard.h"
#include "trading/controls/safe_edit.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_look.h"
#include "trading/session/environment.h"
#include "trading/session/message_box.h"
#include "trading/session/trade_session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

CLockPanel::CLockPanel(QWidget* parent) : QWidget(parent), m_password(new CSafeEdit)
{
    setObjectName("lockPanel");
    m_password->setObjectName("unlockPassword");
    setFocusProxy(m_password);
    m_softKeys.Add(m_password);
    connect(m_password, &QLineEdit::returnPressed, this, &CLockPanel::CheckPassword);

    auto* keyboard = MakeTradeButton("密码键盘", "unlockKeyboard", this, [this] { m_softKeys.Switch(m_tabCycle[1]); });
    auto* ok = MakeTradeButton("确定", "unlock", this, [this] { CheckPassword(); });
    auto* dismiss = MakeTradeButton(g_shellMode ? "退出" : "取消", "dismissLock", this, [this] {
        ShowUnlockPrompt();
        emit Dismissed();
    });
    m_tabCycle = {m_password, keyboard, ok, dismiss};

    auto* icon = new QLabel;
    icon->setPixmap(CGdiUtil::Bitmap(":/trading/tree/password.svg", {40, 40}, devicePixelRatioF()));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(dismiss);

    auto* box = new QGroupBox;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(24, 20, 24, 16);
    grid->setSpacing(12);
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(new QLabel(g_singleAccountOnly ? "交易界面已被锁定,请输入登录时的交易密码解锁."
                                                   : "交易界面已被锁定,请输入主帐号交易密码解锁."),
                    0, 1, 1, 2);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(keyboard, 1, 2);
    grid->addLayout(buttons, 2, 1, 1, 2);
    (new QVBoxLayout(this))->addWidget(box, 0, Qt::AlignCenter);
}

void CLockPanel::ShowUnlockPrompt()
{
    m_password->Clear();
    m_password->setFocus();
}

void CLockPanel::CheckPassword()
{
    if (m_password->IsEmpty())
        return m_password->setFocus();
    const bool correct = m_password->MatchesSealed(MainSession().login.password);
    ShowUnlockPrompt();
    if (correct)
        emit PasswordAccepted();
    else
        TradeMessageBox("密码错误,解锁失败!");
}

MsgResult CLockPanel::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message == UM_SOFTKEY_INPUT)
        m_softKeys.OnInput(wParam, lParam);
    return 0;
}

// The focus goes round within the panel, and never out into the host.
bool CLockPanel::focusNextPrevChild(bool next)
{
    const qsizetype count = m_tabCycle.size();
    m_tabCycle[(m_tabCycle.indexOf(focusWidget()) + (next ? 1 : count - 1) + count) % count]->setFocus(
        Qt::TabFocusReason);
    return true;
}

void CLockPanel::paintEvent(QPaintEvent*)
{
    PaintTradeBackground(*this);
}
