#include "trading/controls/trade_message_dlg.h"

#include "libs/skin/colors.h"
#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"
#include "platform/clock.h"
#include "platform/clock_timer.h"
#include "platform/format.h"
#include "platform/wait.h"
#include "trading/controls/password_confirm_dlg.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"
#include "trading/session/window_link.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using namespace std::chrono_literals;

namespace {

constexpr auto kReadingTime = 5s;
constexpr auto kAutoCloseTime = 20s;
constexpr QSize kMinimumSize{200, 100};
constexpr int kMaxTextWidth = 640;
constexpr int kIconSize = 32;
constexpr int kTitleButtonsWidth = 120;
constexpr double kLargeFontPoints = 10.4;
// A later box waits this long at most for the one on the screen to be answered.
constexpr auto kTurnWait = 24h;

struct button_set {
    const char* accept;
    const char* decline; // null for none
    Button accepted;
};

button_set ButtonsOf(TradeButtons buttons)
{
    switch (buttons) {
    case TradeButtons::Ok: break;
    case TradeButtons::OkCancel: return {"确定", "取消", Button::Ok};
    case TradeButtons::YesNo: return {"是", "否", Button::Yes};
    case TradeButtons::Relogin: return {"重新登录", "自动重连", Button::Retry};
    case TradeButtons::Resend: return {"发送请求", "重新设置", Button::Yes};
    }
    return {"确定", nullptr, Button::Ok};
}

QStyle::StandardPixmap PixmapOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Error: return QStyle::SP_MessageBoxCritical;
    case PromptIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case PromptIcon::Warning: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

// A text may end in line breaks where a warning could have followed; they would only push the buttons down.
QString ShownText(QString text)
{
    text.remove('\r');
    while (text.endsWith('\n'))
        text.chop(1);
    return text;
}

QColor TextColorOf(const trade_message& message)
{
    if (message.color == MessageColor::Green)
        return Qt::darkGreen;
    const bool red = message.color == MessageColor::Red || message.timing == MessageTiming::MinimumReadingTime;
    return red ? QColor(Qt::red) : g_tradeColors.text;
}

class CTradeMessageDlg : public QDialog {
public:
    CTradeMessageDlg(const trade_message& message, QWidget* parent)
        : QDialog(parent), m_message(message), m_result(DecliningButton(message.buttons))
    {
        setObjectName("tradeMessage");
        setWindowTitle(message.caption);
        if (message.timing == MessageTiming::MinimumReadingTime)
            CountDown();
        else if (message.timing == MessageTiming::AutoClose)
            m_timer.Start(kAutoCloseTime, [this] { End(Button::Ok); });

        auto* body = new QHBoxLayout;
        body->setSpacing(14);
        body->addWidget(MakeIcon(), 0, Qt::AlignTop);
        body->addWidget(MakeText(), 1);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 20, 12);
        layout->setSpacing(16);
        layout->addLayout(body, 1);
        layout->addLayout(MakeButtons());

        const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) + kTitleButtonsWidth;
        setFixedSize(sizeHint().expandedTo(kMinimumSize).expandedTo({titleWidth, 0}));
        Centre();
    }

    Button Result() const { return m_result; }
    // By its first button, which is what a password check stands behind.
    bool Confirmed() const { return m_confirmed; }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor base = g_tradeColors.background;
        CGdiUtil::GradientRect(painter, rect(), HLS_TRANSFORM(base, 99, 0), base, Qt::Vertical);
    }

    QLabel* MakeIcon() const
    {
        auto* icon = new QLabel;
        icon->setPixmap(style()->standardIcon(PixmapOf(m_message.icon)).pixmap(kIconSize));
        return icon;
    }

    QLabel* MakeText() const
    {
        auto* label = new QLabel;
        label->setObjectName("messageText");
        label->setTextFormat(Qt::PlainText);
        label->setText(ShownText(m_message.text));
        if (m_message.largeFont) {
            QFont font(FamilyOfFace("宋体"));
            font.setPointSizeF(kLargeFontPoints);
            label->setFont(font);
        }
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, TextColorOf(m_message));
        label->setPalette(colors);
        if (label->sizeHint().width() > kMaxTextWidth) {
            label->setWordWrap(true);
            label->setFixedSize(kMaxTextWidth, label->heightForWidth(kMaxTextWidth));
        }
        return label;
    }

    QLayout* MakeButtons()
    {
        const button_set buttons = ButtonsOf(m_message.buttons);
        auto* row = new QHBoxLayout;
        row->setSpacing(20);
        row->addStretch();
        auto* focused = new QPushButton(buttons.accept, this);
        connect(focused, &QPushButton::clicked, this, [this] { OnOk(); });
        row->addWidget(focused);
        if (buttons.decline) {
            auto* decline = new QPushButton(buttons.decline, this);
            connect(decline, &QPushButton::clicked, this, &QDialog::reject);
            row->addWidget(decline);
            if (m_message.buttons == TradeButtons::Resend)
                focused = decline;
        }
        row->addStretch();
        focused->setDefault(true);
        focused->setFocus();
        return row;
    }

    void Centre()
    {
        const QWidget* under = g_activeTradeWnd && g_activeTradeWnd->isVisible() ? g_activeTradeWnd.data() : nullptr;
        const QRect desktop = (under ? under : this)->screen()->availableGeometry();
        QRect place = rect();
        place.moveCenter(under ? under->mapToGlobal(under->rect().center()) : desktop.center());
        move(std::max(desktop.left(), std::min(place.left(), desktop.right() - width())),
             std::max(desktop.top(), std::min(place.top(), desktop.bottom() - height())));
    }

    std::chrono::seconds ReadingTimeLeft() const
    {
        return std::max(0s, std::chrono::ceil<std::chrono::seconds>(m_opened + kReadingTime - Clock::Ticks()));
    }

    void CountDown()
    {
        const std::chrono::seconds left = ReadingTimeLeft();
        setWindowTitle(Format("请您仔细阅读下面的信息,窗口至少会保留 %d 秒钟.", left.count()));
        if (left > 0s)
            m_timer.Start(0s, [this] { CountDown(); });
    }

    void OnOk()
    {
        if (m_message.timing == MessageTiming::MinimumReadingTime && ReadingTimeLeft() > 0s)
            return CountDown();
        m_confirmed = true;
        End(ButtonsOf(m_message.buttons).accepted);
    }

    void End(Button result)
    {
        m_result = result;
        accept();
    }

    trade_message m_message;
    Button m_result;
    bool m_confirmed = false;
    std::chrono::milliseconds m_opened = Clock::Ticks();
    ClockTimer m_timer;
};

QWidget* OwnerOf(const trade_message& message)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return message.parent ? message.parent : QApplication::activeWindow();
}

bool PassesPasswordCheck(const trade_message& message, QWidget* owner)
{
    if (message.passwordCheck == PasswordCheck::OrderOrUnlock && g_tradingLocked) {
        if (!ConfirmTradePassword(ConfirmPurpose::Unlock, owner))
            return false;
        if (g_tradeWindow)
            g_tradeWindow->Unlock();
        return true;
    }
    return message.passwordCheck == PasswordCheck::None || !g_tradeSettings.checkOrderPassword ||
           ConfirmTradePassword(ConfirmPurpose::Order, owner);
}

bool IsBoxShown()
{
    return std::ranges::any_of(QApplication::topLevelWidgets(), [](const QWidget* window) {
        return window->isVisible() && dynamic_cast<const CTradeMessageDlg*>(window);
    });
}

} // namespace

void DeclineTradeMessages()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = dynamic_cast<CTradeMessageDlg*>(window); box && box->isVisible())
            box->done(QDialog::Rejected);
}

Button RunTradeMessageDlg(const trade_message& message)
{
    const Button declined = DecliningButton(message.buttons);
    // A box that comes while another is open, from an answer or a timer, waits until the user has answered that one,
    // rather than cover it.
    if (!WaitUntil([] { return !IsBoxShown(); }, kTurnWait))
        return declined;
    const QPointer parent = message.parent;
    const auto parentGone = [&] { return message.parent && !parent; };
    // One box at a time: the password is asked once the box has been answered and closed, and a password that is not
    // given brings the box back, whose question is still open.
    for (;;) {
        const QPointer dialog = new CTradeMessageDlg(message, OwnerOf(message));
        dialog->exec();
        const Button result = dialog ? dialog->Result() : declined;
        const bool confirmed = dialog && dialog->Confirmed();
        delete dialog;
        if (parentGone())
            return declined;
        if (!confirmed || message.passwordCheck == PasswordCheck::None)
            return result;
        const bool passed = PassesPasswordCheck(message, OwnerOf(message));
        if (parentGone())
            return declined;
        if (passed)
            return result;
    }
}
