#include "trading/window/title_bar.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/skin_button.h"
#include "platform/format.h"
#include "trading/controls/trade_look.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>

namespace {

constexpr int kButtonHeight = 22;
constexpr int kGap = 4;
constexpr int kNarrowWidth = 700;
constexpr QSize kSystemButtonSize{20, 20};

enum SystemButton { ExitButton, MaximizeButton };

// A wheel that is turned over it by chance must not change the account.
class AccountSelector : public QComboBox {
    using QComboBox::QComboBox;
    void wheelEvent(QWheelEvent*) override {}
};

QStringList FundAccountsOf(const CTradeSession& session)
{
    return session.furtherAccounts.isEmpty() ? QStringList{QString()} : session.furtherAccounts;
}

QString AccountLine(const CTradeSession& session, const QString& fundAccount)
{
    const QString account =
        g_connectOptions.showAccountInCombo ? session.account : Format("帐户%d", session.Index() + 1);
    return Format("%s %s %s %s", session.clientName, account, fundAccount, session.branchName).simplified();
}

} // namespace

CTradeTitleBar::CTradeTitleBar(QWidget* parent) : QWidget(parent)
{
    setObjectName("titleBar");
    setFixedHeight(kHeight);
    m_tabs = {AddButton("买入", "buyTab", Command::Buy), AddButton("卖出", "sellTab", Command::Sell),
              AddButton("撤单", "cancelTab", Command::Cancel)};
    m_tabs[0]->SetCheckedColor(Qt::red);
    m_tabs[1]->SetCheckedColor(Qt::darkGreen);
    m_tabs[2]->SetCheckedColor(Qt::blue);

    if (!g_singleAccountOnly)
        m_commands.push_back(AddButton("多帐户", "accountsMenu", Command::Accounts));
    m_commands.push_back(AddButton("设置", "tradeSettings", Command::Settings));
    m_commands.push_back(AddButton("锁定", "lockTrading", Command::Lock));
    m_commands.back()->SetTextColors(Qt::red, Qt::red, Qt::red);

    m_selector = new AccountSelector(this);
    m_selector->setObjectName("accountSelector");
    m_selector->setFocusPolicy(Qt::TabFocus);
    m_selector->setFixedHeight(kButtonHeight);
    m_selector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_selector->setHidden(g_singleAccountOnly);
    connect(m_selector, &QComboBox::activated, this, [this](int line) {
        const account_line account = m_accounts.at(line);
        emit AccountChosen(account);
    });
    if (!g_shellMode)
        AddSystemButtons();
    ListAccounts();
}

CSkinButton* CTradeTitleBar::AddButton(const QString& caption, const QString& name, Command command)
{
    auto* button = new CSkinButton(CSkinButton::Kind::Push, caption, this);
    button->setObjectName(name);
    button->LoadStateBitmaps(caption.isEmpty() ? StateArt::Flat() : StateArt::Raised());
    connect(button, &QAbstractButton::clicked, this, [=, this] { emit Commanded(command); });
    return button;
}

void CTradeTitleBar::AddSystemButtons()
{
    const auto add = [this](const char* name, const char* icon, const char* tip, Command command) {
        CSkinButton* button = AddButton({}, name, command);
        button->setIcon(CGdiUtil::Icon(Format(":/common/icons/%s.svg", icon)));
        button->setIconSize({12, 12});
        button->setToolTip(tip);
        m_systemButtons.push_back(button);
    };
    add("exitTrading", "close", "退出交易", Command::Exit);
    add("maximizeTrading", "maximize", "最大化交易", Command::Maximize);
    add("hideTrading", "minimize", "隐藏交易", Command::Hide);
    connect(m_systemButtons[MaximizeButton], &QAbstractButton::clicked, this, [this] {
        m_offersRestore = !m_offersRestore;
        ShowMaxOrRestore();
    });
}

void CTradeTitleBar::ShowMaxOrRestore()
{
    CSkinButton& button = *m_systemButtons[MaximizeButton];
    button.setIcon(CGdiUtil::Icon(m_offersRestore ? ":/common/icons/restore.svg" : ":/common/icons/maximize.svg"));
    button.setToolTip(m_offersRestore ? "还原交易" : "最大化交易");
}

void CTradeTitleBar::SetText(const QString& text)
{
    m_text = text;
    update();
}

void CTradeTitleBar::SetNotice(const QString& notice)
{
    m_notice = notice;
    update();
}

void CTradeTitleBar::SelectTab(std::optional<Command> tab)
{
    for (size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setChecked(tab == Command(i));
}

void CTradeTitleBar::ListAccounts()
{
    m_selector->clear();
    m_accounts.clear();
    for (const CTradeSession& session : g_sessions) {
        if (!session.IsInUse())
            continue;
        for (const QString& fundAccount : FundAccountsOf(session)) {
            const bool first = m_accounts.empty() || m_accounts.back().session != session.Index();
            m_accounts.push_back({session.Index(), fundAccount});
            m_selector->addItem(AccountLine(session, fundAccount));
            if (session.Index() == g_nKhhIndex && (first || fundAccount == session.fundAccount))
                m_selector->setCurrentIndex(m_selector->count() - 1);
        }
    }
    m_selector->view()->setMinimumWidth(m_selector->sizeHint().width());
    LayoutBar();
}

account_line CTradeTitleBar::AccountBefore(int session) const
{
    const auto first = std::ranges::find(m_accounts, session, &account_line::session);
    return first == m_accounts.begin() ? account_line() : *(first - 1);
}

QPoint CTradeTitleBar::MenuPosition() const
{
    return mapToGlobal(m_commands.front()->geometry().bottomLeft() + QPoint(0, 2));
}

bool CTradeTitleBar::IsExitButton(const QObject* object) const
{
    return !m_systemButtons.empty() && object == m_systemButtons[ExitButton];
}

void CTradeTitleBar::resizeEvent(QResizeEvent*)
{
    LayoutBar();
}

// Gives the left edge of what it has placed.
int CTradeTitleBar::PlaceRightEnd()
{
    int edge = width() - kGap;
    const auto place = [&](QWidget& widget, QSize size) {
        edge -= size.width();
        widget.setGeometry({{edge, (height() - size.height()) / 2}, size});
        edge -= 2;
    };
    for (CSkinButton* button : m_systemButtons)
        place(*button, kSystemButtonSize);
    if (!m_selector->isHidden())
        place(*m_selector, {std::min(m_selector->sizeHint().width(), width() * 2 / 5), kButtonHeight});
    return edge;
}

// What finds no room is hidden: first the title, then the commands, then the tabs.
void CTradeTitleBar::LayoutBar()
{
    const int padding = width() <= kNarrowWidth ? 8 : 20;
    const int top = (height() - kButtonHeight) / 2;
    int left = kGap + 1;
    int right = PlaceRightEnd() - 2;
    bool fits = true;
    const auto place = [&](CSkinButton& button, bool fromLeft) {
        const int buttonWidth = fontMetrics().horizontalAdvance(button.text()) + padding;
        fits = fits && left + buttonWidth <= right;
        button.setVisible(fits);
        if (!fits)
            return;
        button.setGeometry(fromLeft ? left : right - buttonWidth, top, buttonWidth, kButtonHeight);
        if (fromLeft)
            left += buttonWidth + kGap;
        else
            right -= buttonWidth + kGap;
    };
    for (CSkinButton* tab : m_tabs)
        place(*tab, true);
    for (CSkinButton* command : m_commands)
        place(*command, false);
    m_textRect = {left, 0, right - left, height()};
    update();
}

void CTradeTitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CGdiUtil::GradientRect(painter, rect(), TradeSkinColor("WTBKCOLOR", 1), TradeSkinColor("WTBKCOLOR", 0),
                           Qt::Vertical);
    CGdiUtil::DrawFrame(painter, rect(), FromColorRef(0x9E9E9E));
    painter.fillRect(1, 0, width() - 2, 1, FromColorRef(0xE0E0E0));
    painter.fillRect(1, height() - 1, width() - 2, 1, FromColorRef(0xCCCCCC));
    const QString& shown = m_notice.isEmpty() ? m_text : m_notice;
    if (fontMetrics().horizontalAdvance(shown) <= m_textRect.width()) {
        painter.setPen(m_notice.isEmpty() ? QColor(Qt::black) : QColor(Qt::red));
        painter.drawText(m_textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
}
