#include "terminal/controls/widgets/hyper_link.h"

#include "libs/skin/gdi_util.h"
#include "platform/desktop.h"
#include "terminal/core/common/message_box.h"

#include <QKeyEvent>
#include <QPainter>

CHyperLink::CHyperLink(const QString& text, const QString& address, QWidget* parent)
    : CColorLabel(text.isEmpty() ? address : text, parent), m_address(address.isEmpty() ? text : address)
{
    setToolTip(Qt::convertFromPlainText(m_address, Qt::WhiteSpaceNormal));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    SetUnderline(true);
    SetVisited(false);
}

void CHyperLink::SetNotify(std::function<void()> action)
{
    m_action = std::move(action);
    setToolTip({});
}

void CHyperLink::SetVisited(bool visited)
{
    SetTextColor(FromColorRef(visited ? 0x408080 : 0x008000));
}

void CHyperLink::Follow()
{
    if (m_action)
        return void(QMetaObject::invokeMethod(this, m_action, Qt::QueuedConnection));
    if (OpenWebAddress(m_address.contains(':') ? m_address : "http://" + m_address))
        return SetVisited(true);
    Beep();
    ShowMessageBox(
        "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.");
}

void CHyperLink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress)
        Follow();
}

void CHyperLink::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Follow();
    else
        CColorLabel::keyPressEvent(event);
}

void CHyperLink::paintEvent(QPaintEvent* event)
{
    CColorLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        CGdiUtil::DrawFrame(painter, rect(), palette().mid().color());
    }
}
