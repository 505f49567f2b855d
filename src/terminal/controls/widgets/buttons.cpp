#include "terminal/controls/widgets/buttons.h"

#include "libs/skin/gdi_util.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

QRect Centred(QSize size, const QRect& area)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area);
}

QRect LabelArea(const QAbstractButton& button)
{
    return button.isDown() ? button.rect().translated(1, 1) : button.rect();
}

} // namespace

CColorButton::CColorButton(QWidget* parent) : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CColorButton::SetColor(const QColor& color)
{
    m_color = color;
    update();
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), m_color);
    CGdiUtil::DrawFrame(painter, rect().adjusted(1, 1, -1, -1), Qt::black);
    if (hasFocus())
        CGdiUtil::DrawFrame(painter, rect(), palette().highlight().color());
}

CFlatButton::CFlatButton(const QIcon& icon, QWidget* parent) : QAbstractButton(parent)
{
    setIcon(icon);
    setIconSize({16, 16});
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CFlatButton::SetFramed(bool framed)
{
    m_framed = framed;
    update();
}

void CFlatButton::SetHover(bool hover)
{
    if (std::exchange(m_hover, hover) != hover)
        update();
}

void CFlatButton::mouseMoveEvent(QMouseEvent* event)
{
    SetHover(true);
    QAbstractButton::mouseMoveEvent(event);
}

void CFlatButton::leaveEvent(QEvent* event)
{
    SetHover(false);
    QAbstractButton::leaveEvent(event);
}

void CFlatButton::focusOutEvent(QFocusEvent* event)
{
    SetHover(false);
    QAbstractButton::focusOutEvent(event);
}

// The focus alone lights nothing, but a dotted rectangle within shows where it is. The frame is a painter's plain
// pen: black, one pixel.
void CFlatButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), !isEnabled() ? QColor(0x848484)
                             : m_hover    ? FromColorRef(0xD6BDB5)
                                          : palette().button().color());
    icon().paint(&painter, Centred(iconSize(), LabelArea(*this)));
    if (m_framed || m_hover)
        CGdiUtil::DrawFrame(painter, rect(), Qt::black);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

CMyButton::CMyButton(const QString& art, const QString& tip, QWidget* parent) : QAbstractButton(parent), m_art(art)
{
    setToolTip(tip);
    setAccessibleName(tip);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CMyButton::SetFlat(bool flat)
{
    m_flat = flat;
    update();
}

void CMyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor light = palette().light().color();
    const QColor dark = palette().dark().color();
    if (isDown() || !m_flat || (underMouse() && isEnabled())) {
        painter.fillRect(rect(), palette().button());
        CGdiUtil::DrawBevel(painter, rect(), isDown() ? dark : light, isDown() ? light : dark);
    }
    CGdiUtil::DrawBitmap(painter, m_art, Centred({12, 12}, LabelArea(*this)),
                         isEnabled() ? QColor() : palette().mid().color());
}

CTextTabButton::CTextTabButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
}

QSize CTextTabButton::sizeHint() const
{
    return fontMetrics().size(Qt::TextSingleLine, text()) + QSize(12, 6);
}

void CTextTabButton::paintEvent(QPaintEvent*)
{
    const bool lit = isEnabled() && !isDown() && (underMouse() || hasFocus());
    QPainter painter(this);
    painter.fillRect(rect(), lit ? m_hoverColor : m_faceColor);
    painter.setPen(!isEnabled() ? QColor(0x808080) : m_selected ? m_selectedTextColor : m_textColor);
    painter.drawText(LabelArea(*this), Qt::AlignCenter | Qt::TextSingleLine, text());
    CGdiUtil::DrawFrame(painter, rect(), m_textColor);
}
