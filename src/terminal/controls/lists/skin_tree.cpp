#include "terminal/controls/lists/skin_tree.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/skin_scroll_bar.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/lists/spirit_keys.h"

#include <QKeyEvent>

CSkinTreeCtrl::CSkinTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setFrameShape(NoFrame);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIndentation(16);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bar = new CSkinScrollBar(Qt::Vertical);
    setVerticalScrollBar(bar);

    g_drawKit.FollowScheme(this, [this, bar] {
        QPalette colors = palette();
        colors.setColor(QPalette::Base, SchemeColor(ColorSlot::TreeBackground));
        colors.setColor(QPalette::Text, SchemeColor(ColorSlot::TreeText));
        setPalette(colors);
        bar->SetColorScheme(SchemeColor(ColorSlot::TreeBackground));
    });
}

void CSkinTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    if (IsSpiritKey(*event))
        event->ignore();
    else
        QTreeWidget::keyPressEvent(event);
}

// The style's own marks cannot be seen on a dark scheme.
void CSkinTreeCtrl::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (!model()->hasChildren(index))
        return;
    const QRect mark(rect.right() - 13, rect.center().y() - 5, 12, 12);
    CGdiUtil::DrawBitmap(*painter, isExpanded(index) ? ":/common/icons/down.svg" : ":/common/icons/right.svg", mark,
                         palette().text().color());
}
