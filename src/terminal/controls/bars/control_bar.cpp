#include "terminal/controls/bars/control_bar.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"
#include "terminal/controls/widgets/buttons.h"
#include "terminal/workspace/view_registry.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace {

using Command = CMyControlBar::Command;

constexpr int kCaptionThickness = 16;
constexpr int kSmallestSide = 32;

// By Command.
constexpr struct {
    const char* name;
    const char* art;
    const char* tip;
} kButtons[] = {
    {"hideBar", ":/common/icons/close.svg", "隐藏"},
    {"floatBar", ":/common/icons/restore.svg", "浮动"},
    {"thirdBar", ":/terminal/controls/third.svg", "1/3整屏"},
    {"twoThirdsBar", ":/terminal/controls/two_thirds.svg", "2/3整屏"},
    {"wholeBar", ":/terminal/controls/whole.svg", "整屏"},
    {"pageBack", ":/common/icons/left.svg", "后退"},
    {"pageForward", ":/common/icons/right.svg", "前进"},
    {"pageHome", ":/terminal/controls/home.svg", "回到主页"},
};

int HeightOfShare(Command share, const QWidget& frame)
{
    if (share == Command::TwoThirds)
        return frame.screen()->size().width() >= 1024 ? 400 : 305;
    return share == Command::Third ? 250 : frame.height() - 15;
}

int WidthOfShare(Command share, const QWidget& frame)
{
    if (share == Command::TwoThirds)
        return (2 * frame.width() - 104) / 3;
    return share == Command::Third ? (frame.width() + 30) / 3 : frame.width() - 15;
}

} // namespace

// Not the dock widget's title bar: that could not stand at the right end, and would let the user drag the bar away.
class CMyControlBar::Caption : public QWidget {
public:
    Caption(CMyControlBar& bar, int buttonCount) : m_bar(bar)
    {
        setObjectName("barCaption");
        setFont(MakeFont("宋体", 12));
        for (int i = 0; i < buttonCount; ++i) {
            auto* button = m_buttons.emplace_back(new CMyButton(kButtons[i].art, kButtons[i].tip, this));
            button->setObjectName(kButtons[i].name);
            button->resize(button->sizeHint());
            connect(button, &CMyButton::clicked, &bar, [&bar, i] { bar.Run(Command(i)); });
        }
    }

    void SetColumn(bool column)
    {
        m_column = column;
        setMinimumSize(kCaptionThickness, kCaptionThickness);
        setMaximumSize(column ? kCaptionThickness : QWIDGETSIZE_MAX, column ? QWIDGETSIZE_MAX : kCaptionThickness);
        PlaceButtons();
    }

    void Enable(Command command, bool enable)
    {
        if (size_t(command) < m_buttons.size())
            m_buttons[size_t(command)]->setEnabled(enable);
    }

protected:
    void resizeEvent(QResizeEvent*) override { PlaceButtons(); }
    void mouseDoubleClickEvent(QMouseEvent*) override { m_bar.ToggleFloating(); }

    void paintEvent(QPaintEvent*) override
    {
        if (m_column)
            return;
        QPainter painter(this);
        CGdiUtil::GradientRect(painter, rect(), QColor(0xDCDCDC), QColor(0xA8A8A8), Qt::Vertical);
        painter.drawText(rect().adjusted(4, 0, -kCaptionThickness, 0), Qt::AlignVCenter, m_bar.windowTitle());
    }

private:
    void PlaceButtons()
    {
        int y = 1;
        for (CMyButton* button : m_buttons) {
            button->setVisible(m_column || button == m_buttons.front());
            button->move(width() - button->width() - 1, y);
            y += kCaptionThickness;
        }
    }

    CMyControlBar& m_bar;
    std::vector<CMyButton*> m_buttons;
    bool m_column = false;
};

// The frame's layout takes the bar's first size from this hint.
class CMyControlBar::Body : public QWidget {
public:
    explicit Body(const CMyControlBar& bar) : m_bar(bar) { setMinimumSize(kSmallestSide, kSmallestSide); }
    QSize sizeHint() const override { return m_bar.m_dockedSize; }

private:
    const CMyControlBar& m_bar;
};

CMyControlBar::CMyControlBar(QMainWindow* frame, const QString& title, QSize dockedSize, Buttons buttons)
    : QDockWidget(title, frame), m_frame(frame),
      m_caption(new Caption(*this, buttons == Buttons::All ? int(std::size(kButtons)) : 2)),
      m_layout(new QBoxLayout(QBoxLayout::TopToBottom)), m_noTitle(new QWidget(this)), m_dockedSize(dockedSize)
{
    setObjectName(title);
    (new QHBoxLayout(m_noTitle))->setContentsMargins({}); // makes it ask for no room at all
    m_layout->setContentsMargins({});
    m_layout->setSpacing(0);
    m_layout->addWidget(m_caption);

    // The outer widget has no layout, so that no page's own wishes limit the bar.
    auto* body = new Body(*this);
    auto* inner = new QWidget;
    inner->setLayout(m_layout);
    inner->setParent(body);
    body->installEventFilter(this);
    setWidget(body);

    frame->installEventFilter(this);
    connect(this, &QDockWidget::dockLocationChanged, this, &CMyControlBar::ArrangeCaption);
    connect(this, &QDockWidget::topLevelChanged, this, &CMyControlBar::ArrangeCaption);
    ArrangeCaption();
}

void CMyControlBar::SetContent(QWidget* content)
{
    m_layout->addWidget(content, 1);
}

void CMyControlBar::SetButtonsRight(bool right)
{
    m_buttonsRight = right;
    ArrangeCaption();
}

void CMyControlBar::EnableCommand(Command command, bool enable)
{
    m_caption->Enable(command, enable);
}

bool CMyControlBar::IsHorizontal() const
{
    const Qt::DockWidgetArea side = m_frame->dockWidgetArea(const_cast<CMyControlBar*>(this));
    return side == Qt::TopDockWidgetArea || side == Qt::BottomDockWidgetArea;
}

// A floating bar has an ordinary title bar instead.
void CMyControlBar::ArrangeCaption()
{
    if (QWidget* title = isFloating() ? nullptr : m_noTitle; title != titleBarWidget())
        setTitleBarWidget(title);
    m_caption->setVisible(!isFloating());
    m_caption->SetColumn(IsHorizontal());
    m_layout->setDirection(!IsHorizontal()  ? QBoxLayout::TopToBottom
                           : m_buttonsRight ? QBoxLayout::RightToLeft
                                            : QBoxLayout::LeftToRight);
}

void CMyControlBar::Run(Command command)
{
    switch (command) {
    case Command::Hide:
        hide();
        if (QWidget* view = g_viewRegistry.ActiveView())
            view->setFocus();
        break;
    case Command::Float:
        if (!m_maximized)
            ToggleFloating();
        break;
    case Command::Third:
    case Command::TwoThirds:
    case Command::Whole: TakeShare(command); break;
    default: break;
    }
}

void CMyControlBar::TakeShare(Command share)
{
    const bool changed = std::exchange(m_maximized, share == Command::Whole) != (share == Command::Whole);
    const int extent = IsHorizontal() ? m_dockedSize.rheight() = HeightOfShare(share, *m_frame)
                                      : m_dockedSize.rwidth() = WidthOfShare(share, *m_frame);
    if (!isFloating())
        m_frame->resizeDocks({this}, {extent}, IsHorizontal() ? Qt::Vertical : Qt::Horizontal);
    if (changed)
        emit MaximizedChanged(m_maximized);
}

// Hidden meanwhile, or the window manager would place the new window at its docked size.
void CMyControlBar::ToggleFloating()
{
    hide();
    setFloating(!isFloating());
    if (isFloating())
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, m_floatingSize, screen()->availableGeometry()));
    show();
}

bool CMyControlBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_frame && m_maximized)
        TakeShare(Command::Whole);
    else if (event->type() == QEvent::Resize && watched == widget())
        m_layout->parentWidget()->resize(widget()->size());
    return false;
}

void CMyControlBar::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    if (!isVisible())
        return;
    if (isFloating())
        m_floatingSize = size();
    else if (IsHorizontal())
        m_dockedSize.setHeight(height());
    else
        m_dockedSize.setWidth(width());
}
