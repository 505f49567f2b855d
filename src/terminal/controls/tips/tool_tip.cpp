#include "terminal/controls/tips/tool_tip.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QScreen>

using namespace std::chrono_literals;

namespace {

constexpr int kMargin = 4;
constexpr QPoint kFromPointer(12, 18);
constexpr int kBodyFlags = int(Qt::TextWordWrap) | Qt::TextExpandTabs;

} // namespace

CMyToolTipCtrl::CMyToolTipCtrl(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::WindowTransparentForInput)
{
    setObjectName("toolTip");
    setFont(MakeFont("宋体", 14));
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &CMyToolTipCtrl::ShowBesidePointer);
    m_pop.setSingleShot(true);
    connect(&m_pop, &QTimer::timeout, this, &QWidget::hide);
    owner->installEventFilter(this);
}

std::chrono::milliseconds* CMyToolTipCtrl::DelayOf(TipDelay kind)
{
    switch (kind) {
    case TipDelay::Reshow: return &m_reshowDelay;
    case TipDelay::AutoPop: return &m_autoPopDelay;
    case TipDelay::Initial: return &m_initialDelay;
    }
    return nullptr;
}

std::chrono::milliseconds CMyToolTipCtrl::Delay(TipDelay kind) const
{
    const std::chrono::milliseconds* delay = const_cast<CMyToolTipCtrl*>(this)->DelayOf(kind);
    return delay ? *delay : -1ms;
}

std::chrono::milliseconds CMyToolTipCtrl::SetDelay(TipDelay kind, std::chrono::milliseconds delay)
{
    std::chrono::milliseconds* held = DelayOf(kind);
    return held ? std::exchange(*held, delay) : -1ms;
}

void CMyToolTipCtrl::Activate(bool active)
{
    if (std::exchange(m_active, active) != active)
        Restart();
}

void CMyToolTipCtrl::UpdateTipText(QString text)
{
    if (text.remove('\r') == m_text)
        return;
    m_text = text;
    Restart();
}

QString CMyToolTipCtrl::Title() const
{
    return m_titleMode && m_text.contains('\n') ? m_text.section('\n', 0, 0) : QString();
}

QString CMyToolTipCtrl::Body() const
{
    return m_titleMode ? m_text.mid(m_text.indexOf('\n') + 1) : m_text;
}

int CMyToolTipCtrl::BandHeight() const
{
    return Title().isEmpty() ? 0 : fontMetrics().size(Qt::TextSingleLine, "永").height() + 2;
}

void CMyToolTipCtrl::Restart()
{
    if (!m_active || m_text.isEmpty()) {
        m_followsATip = isVisible();
        m_delay.stop();
        m_pop.stop();
        hide();
    } else if (isVisible()) {
        ShowBesidePointer();
    } else {
        m_delay.start(std::exchange(m_followsATip, false) ? m_reshowDelay : m_initialDelay);
    }
}

void CMyToolTipCtrl::ShowBesidePointer()
{
    const QSize body = fontMetrics().boundingRect(0, 0, m_maxWidth, 0, kBodyFlags, Body()).size();
    const int width = std::min(std::max(body.width(), fontMetrics().horizontalAdvance(Title())), m_maxWidth);
    const QPoint pointer = QCursor::pos();
    QRect place(pointer + kFromPointer, QSize(width + 2 * kMargin + 1, BandHeight() + body.height() + 2 * kMargin));

    const QRect desktop = parentWidget()->screen()->availableGeometry();
    if (place.right() > desktop.right())
        place.moveRight(desktop.right());
    if (place.bottom() > desktop.bottom())
        place.moveBottom(pointer.y() - kMargin);
    setGeometry(place);
    show();
    update();
    m_pop.start(m_autoPopDelay);
}

bool CMyToolTipCtrl::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress: UpdateTipText({}); break;
    default: break;
    }
    return false;
}

void CMyToolTipCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromColorRef(0xE1FFFF));
    CGdiUtil::DrawFrame(painter, rect(), Qt::darkGray);
    painter.setPen(Qt::black);
    if (!m_titleMode)
        return void(painter.drawText(rect().adjusted(kMargin, kMargin, -kMargin, 0), kBodyFlags, Body()));
    // Band and body cover the plain tip but for its bottom row; their texts stand one pixel in.
    const QRect band(0, 0, width(), BandHeight());
    const QRect body(0, band.height(), width(), height() - band.height() - 1);
    CGdiUtil::GradientRect(painter, band, FromColorRef(0xB4FFFF), FromColorRef(0x0CB9B9), Qt::Vertical);
    painter.fillRect(body, FromColorRef(0xE1FFFF));
    painter.drawText(band.adjusted(1, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, Title());
    painter.drawText(body.adjusted(1, 1, 0, 0), kBodyFlags, Body());
}
