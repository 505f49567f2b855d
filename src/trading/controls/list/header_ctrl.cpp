#include "trading/controls/list/header_ctrl.h"

#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace {

constexpr int kMarkWidth = 8;

void DrawSortMark(QPainter& painter, const QRect& title, Qt::SortOrder order)
{
    const bool up = order == Qt::AscendingOrder;
    const int toTip = up ? -3 : 3;
    const QPoint middle(title.left() + 5, title.center().y());
    const QColor color(up ? Qt::red : Qt::darkGreen);
    painter.setPen(color);
    painter.setBrush(color);
    painter.drawPolygon(QPolygon({middle + QPoint(-3, -toTip), middle + QPoint(3, -toTip), middle + QPoint(0, toTip)}));
}

} // namespace

CXHeaderCtrl::CXHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    // The direction alternates with every click, on whichever column.
    connect(this, &QHeaderView::sectionClicked, this, [this](int column) {
        const bool wasAscending = m_sort && m_sort->order == Qt::AscendingOrder;
        SetSort(list_sort_state{column, wasAscending ? Qt::DescendingOrder : Qt::AscendingOrder});
    });
    connect(this, &QHeaderView::sectionDoubleClicked, this, [this] { SetSort(std::nullopt); });
}

void CXHeaderCtrl::SetSort(std::optional<list_sort_state> sort)
{
    m_sort = sort;
    viewport()->update();
    emit SortChanged();
}

void CXHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int column) const
{
    const QColor background = g_tradeColors.headerBackground;
    painter->fillRect(rect, background.isValid() ? background : palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Dark));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight() + QPoint(0, rect.height() / 4),
                      rect.bottomRight() - QPoint(0, rect.height() / 4));

    QRect room = rect;
    if (m_sort && m_sort->column == column) {
        DrawSortMark(*painter, rect, m_sort->order);
        room.setLeft(rect.left() + kMarkWidth);
    }
    const QString title = model()->headerData(column, Qt::Horizontal).toString();
    painter->setPen(g_tradeColors.headerText);
    painter->drawText(room, Qt::AlignCenter, fontMetrics().elidedText(title, Qt::ElideRight, room.width()));
}

void CXHeaderCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    if (g_singleAccountOnly || receivers(SIGNAL(ColumnOrderRequested())) == 0)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName("headerMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction("调整栏目顺序"), &QAction::triggered, this, &CXHeaderCtrl::ColumnOrderRequested,
            Qt::QueuedConnection);
    menu->popup(event->globalPos());
}
