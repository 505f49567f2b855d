// The keys, the mouse and the menus of CHqGridUnit.
#include "terminal/controls/widgets/text_rich_edit.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/grid/quotes/grid_commands.h"
#include "terminal/grid/quotes/hq_grid_unit.h"
#include "terminal/workspace/terminal_view.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

constexpr int kLeastColumnCharacters = 4;
constexpr int kLeastDragDistance = 4;

// The text area or the analysis view at that point, or null.
QWidget* DropTargetAt(QPoint globalPoint)
{
    QWidget* widget = QApplication::widgetAt(globalPoint);
    while (widget && !qobject_cast<CTextRichEdit*>(widget) && widget->objectName() != kComView)
        widget = widget->parentWidget();
    return widget;
}

std::optional<int> CommandOfKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Z && modifiers.testFlag(Qt::ControlModifier))
        return modifiers.testFlag(Qt::ShiftModifier) ? CMD_REMOVE_FROM_SECTOR : CMD_ADD_TO_SECTOR;
    if (event.key() == Qt::Key_Delete && !modifiers)
        return CMD_REMOVE_FROM_LIST;
    if (event.key() == Qt::Key_Tab && !modifiers)
        return CMD_SWITCH_COLUMNS;
    return {};
}

} // namespace

MenuItems CHqGridUnit::GetContextMenu(QPoint point)
{
    if (point.y() < Metrics().CaptionBottom()) {
        const int column = CaptionAt(point).value_or(0);
        if (!m_list.IsOrdinary() || column < FixedColumns() || column >= kFirstFinanceColumn)
            return {};
        m_clickedColumn = column;
        return {MenuRange(CMD_FIRST_REPLACEMENT, kReplacementCount)};
    }
    const MenuItems lists = {CMD_CATEGORY_MENU, CMD_SECTOR_MENU};
    return {CMD_OPEN_STOCK,         kMenuSeparator,       {"", m_embedded ? MenuItems() : lists},
            CMD_SORT_MENU,          kMenuSeparator,       CMD_ADD_TO_SECTOR,
            CMD_REMOVE_FROM_SECTOR, CMD_REMOVE_FROM_LIST, CMD_STOCK_SECTORS,
            CMD_BATCH_OPERATIONS,   CMD_MARK_MENU,        kMenuSeparator,
            {"", GetCornerMenu()}};
}

MenuItems CHqGridUnit::GetCornerMenu() const
{
    return {CMD_SWITCH_COLUMNS, CMD_NEXT_CATEGORY, CMD_AUTO_PAGE, CMD_STATISTICS_MENU, CMD_EXPORT_DATA};
}

void CHqGridUnit::keyPressEvent(QKeyEvent* event)
{
    const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (vertical && event->modifiers().testFlag(Qt::ShiftModifier))
        MoveCurrentStock(event->key() == Qt::Key_Up ? -1 : 1);
    else if (const auto command = CommandOfKey(*event))
        g_commands.Run(*command, this);
    else
        CGridUnit::keyPressEvent(event);
}

void CHqGridUnit::RemoveCurrentStock()
{
    if (RemoveStockFromBlock(*Block(), GetCurrentStock()))
        RereadList();
}

void CHqGridUnit::MoveCurrentStock(int step)
{
    if (!IsReorderable() || m_loadedStocks.size() < 2)
        return;
    StockList stocks = m_loadedStocks;
    const int from = Cursor().currentRow;
    const int to = (from + step + Cursor().rowCount) % Cursor().rowCount;
    const StockIndex moved = stocks[from];
    const StockIndex passed = stocks[to];
    // Between neighbours this is an exchange, and between the two ends a rotation.
    stocks.erase(stocks.begin() + from);
    stocks.insert(stocks.begin() + to, moved);
    SetStockOrder(std::move(stocks));
    MoveCursor([step](GridCursor& cursor) { cursor.StepAround(step); });
    SwapStocksInBlock(*Block(), moved, passed);
}

void CHqGridUnit::DropRow(StockIndex stock, int y)
{
    const int offset = std::max(0, y - Metrics().headerTotalHeight) / Metrics().rowHeight;
    const int row = std::min(Cursor().firstRow + offset, Cursor().rowCount - 1);
    StockList stocks = m_loadedStocks;
    if (!IsReorderable() || std::erase(stocks, stock) == 0 || m_loadedStocks[row] == stock)
        return;
    const StockIndex before = m_loadedStocks[row];
    stocks.insert(std::ranges::find(stocks, before), stock);
    SetStockOrder(std::move(stocks));
    MoveCursor([row](GridCursor& cursor) { cursor.currentRow = row; });
    MoveStockInBlock(*Block(), stock, before);
}

// Only where the scheme shows the lines.
std::optional<int> CHqGridUnit::HitColumnBorder(QPoint point) const
{
    if (g_activeColors[ColorSlot::GridLine] == g_activeColors[ColorSlot::GridBackground] || point.y() <= 0 ||
        point.y() >= Metrics().headerTotalHeight)
        return {};
    for (const PlacedColumn& column : Screen().columns)
        if (std::abs(point.x() - column.Right() + 2) < 3)
            return column.index;
    return {};
}

void CHqGridUnit::ResizeColumn(int x)
{
    const QRect caption = CaptionRect(*m_resizedColumn);
    if (caption.isEmpty())
        return;
    // A column that passed the right edge would no longer be drawn, and could not be taken hold of again.
    const int charWidth = Metrics().charWidth;
    const int room = Screen().size.width() - caption.left() - charWidth;
    m_columnSet.SetWidth(*m_resizedColumn,
                         std::max(kLeastColumnCharacters, std::min(x - caption.left() + 5, room) / charWidth));
    Layout();
}

void CHqGridUnit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_resizedColumn = HitColumnBorder(event->pos());
        if (m_resizedColumn)
            return;
        if (const auto row = RowAt(event->pos()); row && IsReorderable())
            m_drag = Drag{Rows()[*row].stock, event->pos().y()};
    }
    CGridUnit::mousePressEvent(event);
}

void CHqGridUnit::mouseMoveEvent(QMouseEvent* event)
{
    CGridUnit::mouseMoveEvent(event);
    // A dialog may have taken the release.
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        m_drag.reset();
        m_resizedColumn.reset();
    }
    if (m_drag) {
        m_drag->moved = true;
        const bool overOtherRow = rect().contains(event->pos()) && RowAt(event->pos()) != RowAt({0, m_drag->startY});
        const bool mayDrop = overOtherRow || DropTargetAt(event->globalPosition().toPoint());
        setCursor(mayDrop ? Qt::DragMoveCursor : Qt::ClosedHandCursor);
    } else if (m_resizedColumn) {
        ResizeColumn(event->pos().x());
    } else if (HitColumnBorder(event->pos())) {
        setCursor(Qt::SplitHCursor);
    } else {
        unsetCursor();
    }
}

void CHqGridUnit::mouseReleaseEvent(QMouseEvent* event)
{
    unsetCursor();
    m_resizedColumn.reset();
    if (const auto drag = std::exchange(m_drag, {}); drag && drag->moved)
        Drop(*drag, *event);
}

void CHqGridUnit::Drop(const Drag& drag, const QMouseEvent& event)
{
    const stock_code_record* record = g_stockTable->GetRecord(drag.stock);
    if (!record)
        return;
    QWidget* target = DropTargetAt(event.globalPosition().toPoint());
    if (auto* view = qobject_cast<CTerminalView*>(target)) {
        view->SetStockList(StocksOf(Cursor().firstRow, Cursor().rowCount - Cursor().firstRow));
        view->ShowStock(drag.stock);
    } else if (target) {
        g_infoStockCode = record->Code();
        g_infoStockMarket = record->market;
        SendMsg(target->parentWidget(), UM_SHOW_STOCK);
    } else if (rect().contains(event.pos()) && std::abs(event.pos().y() - drag.startY) >= kLeastDragDistance) {
        DropRow(drag.stock, event.pos().y());
    }
}
