#include "trading/controls/switch_bar.h"

#include "libs/skin/gdi_util.h"
#include "platform/gbk.h"
#include "trading/controls/trade_look.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kGap = 2;
constexpr int kMaxTextWidth = 48;

enum SkinEntry { BackgroundTop, BackgroundBottom, SelectedCaption, Caption, Frame, FaceTop, FaceBottom };

QColor Skin(SkinEntry entry)
{
    return TradeSkinColor("CMySwitchBar2", entry);
}

} // namespace

CSwitchBar::CSwitchBar(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

bool CSwitchBar::AddItem(const QString& text)
{
    if (Count() == kMaxItems)
        return false;
    m_texts << LeftGbk(text, kMaxTextWidth);
    update();
    return true;
}

void CSwitchBar::Select(int index)
{
    m_selected = index >= 0 && index < Count() ? index : -1;
    update();
}

QRect CSwitchBar::ItemRect(int index) const
{
    const int room = width() - kGap * (Count() - 1);
    const int itemWidth = std::min(std::max(room / std::max(Count(), 1), m_minItemWidth), room);
    return {index * (itemWidth + kGap), 0, itemWidth, height()};
}

int CSwitchBar::ItemAt(int x) const
{
    return x / std::max(ItemRect(1).left(), 1);
}

void CSwitchBar::Choose(int index)
{
    if (index >= 0 && index < Count() && index != m_selected)
        emit Chosen(index);
}

bool CSwitchBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), m_texts.value(ItemAt(help->x())), this);
    return true;
}

void CSwitchBar::mousePressEvent(QMouseEvent* event)
{
    Choose(ItemAt(event->pos().x()));
}

void CSwitchBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        Choose(m_selected + (event->key() == Qt::Key_Left ? -1 : 1));
    else
        QWidget::keyPressEvent(event);
}

void CSwitchBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CGdiUtil::GradientRect(painter, rect(), Skin(BackgroundTop), Skin(BackgroundBottom), Qt::Vertical);
    for (int index = 0; index < Count(); ++index)
        DrawItem(painter, index);
}

void CSwitchBar::DrawItem(QPainter& painter, int index) const
{
    const QRect item = ItemRect(index);
    const bool selected = index == m_selected;
    if (selected) {
        CGdiUtil::GradientRect(painter, item, Skin(FaceBottom), Skin(FaceTop), Qt::Vertical);
        CGdiUtil::DrawBevel(painter, item, FromColorRef(0x848484), FromColorRef(0xD7D7D7));
        CGdiUtil::DrawBevel(painter, item.adjusted(1, 1, -1, -1), FromColorRef(0x969696), FromColorRef(0xFAFAFA));
    } else {
        CGdiUtil::GradientRect(painter, item, Skin(FaceTop), Skin(FaceBottom), Qt::Vertical);
        CGdiUtil::DrawFrame(painter, item, Skin(Frame));
    }

    // A name that is too long keeps its first characters, which tell the folders apart.
    QString text = m_texts[index];
    while (text.size() > 1 && fontMetrics().horizontalAdvance(text) > item.width() - kGap)
        text.chop(1);
    QFont captionFont = font();
    captionFont.setUnderline(selected && hasFocus());
    painter.setFont(captionFont);
    painter.setPen(Skin(selected ? SelectedCaption : Caption));
    painter.drawText(item.adjusted(0, selected ? 2 : 0, 0, 0), Qt::AlignCenter, text);
}
