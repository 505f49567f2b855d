#include "terminal/controls/widgets/buttons.h"

#include "libs/skin/gdi_util.h"

#include <QPainter>
#include <QStyle>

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
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CFlatButton::SetFramed(bool framed)
{
    m_framed = framed;
    update();
}

void CFlatButton::paintEvent(QPaintEvent*)
{
    const bool lit = underMouse() || hasFocus();
    QPainter painter(this);
    painter.fillRect(rect(), !isEnabled() ? QColor(0x848484)
                             : lit        ? FromColorRef(0xD6BDB5)
                                          : palette().button().color());
    icon().paint(&painter, Centred(iconSize(), LabelArea(*this)));
    if (m_framed || lit)
        CGdiUtil::DrawFrame(painter, rect(), palette().shadow().color());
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
