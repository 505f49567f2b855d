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
    m_delay.setInterval(500ms);
    connect(&m_delay, &QTimer::timeout, this, &CMyToolTipCtrl::ShowBesidePointer);
    owner->installEventFilter(this);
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
    return Title().isEmpty() ? 0 : fontMetrics().height() + kMargin;
}

void CMyToolTipCtrl::Restart()
{
    if (!m_active || m_text.isEmpty()) {
        m_delay.stop();
        hide();
    } else if (isVisible()) {
        ShowBesidePointer();
    } else {
        m_delay.start();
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
    const QRect band(0, 0, width(), BandHeight());
    painter.fillRect(rect(), FromColorRef(0xE1FFFF));
    CGdiUtil::GradientRect(painter, band, FromColorRef(0xB4FFFF), FromColorRef(0x0CB9B9), Qt::Vertical);
    CGdiUtil::DrawFrame(painter, rect(), Qt::darkGray);
    painter.setPen(Qt::black);
    painter.drawText(band.adjusted(kMargin, 0, -kMargin, 0), Qt::AlignVCenter, Title());
    painter.drawText(rect().adjusted(kMargin, band.height() + kMargin, -kMargin, 0), kBodyFlags, Body());
}
