// The keys and the mouse of CGridUnit.
#include "terminal/controls/tips/mark_tips.h"
#include "terminal/grid/engine/grid_unit.h"

#include <QKeyEvent>
#include <QMenu>

void CGridUnit::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    event->setAccepted(!alt && (OnKey(event->key(), control) || (!control && OnCharacter(event->text()))));
}

bool CGridUnit::OnKey(int key, bool control)
{
    const Paging paging = m_pageMode && !control ? Paging::InFlight : Paging::Settled;
    const int afterScreen = m_screen.columns.empty() ? 0 : m_screen.columns.back().index - m_fixedColumns + 1;
    switch (key) {
    case Qt::Key_Up: MoveCursor(&GridCursor::RowUp); break;
    case Qt::Key_Down: MoveCursor(&GridCursor::RowDown); break;
    case Qt::Key_PageUp: MoveCursor(control ? &GridCursor::ToFirstRow : &GridCursor::PageUp, paging); break;
    case Qt::Key_PageDown: MoveCursor(control ? &GridCursor::ToLastRow : &GridCursor::PageDown, paging); break;
    case Qt::Key_Home: SetFirstColumn(0); break;
    case Qt::Key_End: SetFirstColumn(ScrollColumns() - 1); break;
    case Qt::Key_Left: SetFirstColumn(control ? ColumnOneScreenLeft() : m_firstColumn - 1); break;
    case Qt::Key_Right: SetFirstColumn(std::max(m_firstColumn + 1, control ? afterScreen : 0)); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: OpenCurrentRow(); break;
    default: return false;
    }
    return true;
}

bool CGridUnit::OnCharacter(const QString& text)
{
    if (text == " ")
        OpenCornerMenu();
    else if (text == "-")
        ToggleAutoPage();
    else if (text == "[" || text == "]")
        CycleCategory(text == "]" ? 1 : -1);
    else
        return false;
    return true;
}

void CGridUnit::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && std::exchange(m_pageInFlight, false))
        OnPageChanged(Paging::Settled);
    event->ignore();
}

void CGridUnit::wheelEvent(QWheelEvent* event)
{
    // A touchpad sends a notch in many small parts.
    m_wheelAngle += event->angleDelta().y();
    if (std::abs(m_wheelAngle) >= QWheelEvent::DefaultDeltasPerStep)
        MoveCursor(std::exchange(m_wheelAngle, 0) < 0 ? &GridCursor::PageDown : &GridCursor::PageUp);
}

void CGridUnit::mousePressEvent(QMouseEvent* event)
{
    SelectRowAt(event->pos());
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto column = CaptionAt(event->pos()))
        OnCaptionClicked(*column);
    else if (GetCornerRect().contains(event->pos()))
        OpenCornerMenu();
}

void CGridUnit::mouseMoveEvent(QMouseEvent* event)
{
    g_markTips.OnMouseMove(event->pos(), this);
}

void CGridUnit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->pos().y() >= m_metrics.headerTotalHeight)
        OpenCurrentRow();
    else
        mousePressEvent(event);
}

void CGridUnit::contextMenuEvent(QContextMenuEvent* event)
{
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    const QPoint point = byKey ? RowRect(m_cursor.currentRow).center() : event->pos();
    SelectRowAt(point);
    const MenuItems items = GetContextMenu(point);
    if (items.empty())
        return;

    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    FillMenu(*menu, items, this);
    for (QAction* action : menu->actions())
        if (action->data() == CMD_OPEN_STOCK)
            menu->setDefaultAction(action);
    menu->popup(mapToGlobal(point));
}

void CGridUnit::SelectRowAt(QPoint point)
{
    if (const auto row = RowAt(point))
        MoveCursor([&](GridCursor& cursor) { cursor.currentRow = *row; });
}

void CGridUnit::OnCaptionClicked(int column)
{
    if (column != m_sort.column)
        SortBy({column, SortsBothWays(column)});
    else if (SortsBothWays(column))
        SortBy({column, !m_sort.descending});
}

void CGridUnit::OpenCornerMenu()
{
    if (const MenuItems items = GetCornerMenu(); !items.empty())
        ShowContextMenu(items, mapToGlobal(GetCornerRect().bottomLeft()), this, this);
}
