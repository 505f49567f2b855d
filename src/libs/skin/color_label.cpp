#include "libs/skin/color_label.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"
#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/numbers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

CColorLabel::CColorLabel(QWidget* parent) : CColorLabel(QString(), parent) {}

CColorLabel::CColorLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    SetBkColor(QApplication::palette().color(QPalette::Button));
}

CColorLabel& CColorLabel::SetText(const QString& text)
{
    setText(text);
    return *this;
}

CColorLabel& CColorLabel::SetTextColor(const QColor& color)
{
    QPalette colors = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        colors.setColor(group, QPalette::WindowText, color);
    setPalette(colors);
    setForegroundRole(QPalette::WindowText);
    return *this;
}

CColorLabel& CColorLabel::SetBkColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    setPalette(colors);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    return *this;
}

CColorLabel& CColorLabel::SetBold(bool bold)
{
    QFont changed = font();
    changed.setBold(bold);
    setFont(changed);
    return *this;
}

CColorLabel& CColorLabel::SetUnderline(bool underline)
{
    QFont changed = font();
    changed.setUnderline(underline);
    setFont(changed);
    return *this;
}

CColorLabel& CColorLabel::SetHoverCursor(const QCursor& cursor)
{
    setCursor(cursor);
    return *this;
}

CColorLabel& CColorLabel::SetLinkMode(bool on)
{
    m_linkMode = on;
    return *this;
}

CColorLabel& CColorLabel::SetUrl(const QString& url)
{
    m_url = url;
    return *this;
}

CColorLabel& CColorLabel::SetPriceMode(bool on)
{
    m_priceMode = on;
    setAttribute(Qt::WA_Hover, on);
    return *this;
}

void CColorLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (m_priceMode && !m_linkMode && underMouse()) {
        QPainter painter(this);
        CGdiUtil::DrawBevel(painter, rect(), palette().dark().color(), palette().light().color());
    }
}

// Double clicks arrive here too.
void CColorLabel::mousePressEvent(QMouseEvent* event)
{
    const bool twice = event->type() == QEvent::MouseButtonDblClick;
    const int price = Saturate<int>(ParseDouble(text()) * 1000 + 0.5);
    if (event->button() == Qt::LeftButton && m_linkMode) {
        if (!twice)
            OpenWebAddress(m_url);
    } else if (event->button() == Qt::LeftButton && m_priceMode) {
        emit PriceClicked(price, twice ? Click::LeftDouble : Click::Left);
    } else if (event->button() == Qt::RightButton && m_priceMode) {
        emit PriceClicked(price, twice ? Click::RightDouble : Click::Right);
    } else {
        QLabel::mousePressEvent(event);
    }
}

CCaptionStatic::CCaptionStatic(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    constexpr int kFontHeight = 12;
    setFont(MakeFont("宋体", kFontHeight));
    setTextFormat(Qt::PlainText);
    setMargin(4);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CCaptionStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x868686));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideMiddle, width()));
}
