#include "terminal/grid/engine/grid_cursor.h"

bool GridCursor::ReturnToScreen()
{
    const bool below = currentRow > LastRow();
    currentRow = std::min(currentRow, LastRow());
    return below;
}

void GridCursor::RowUp()
{
    if (ReturnToScreen())
        return;
    if (currentRow > firstRow)
        --currentRow;
    else if (pageMode)
        currentRow = LastRow();
    else if (firstRow > 0)
        SetFirstRow(firstRow - 1);
}

void GridCursor::RowDown()
{
    if (ReturnToScreen() || currentRow == rowCount - 1)
        return;
    if (currentRow < LastRow())
        ++currentRow;
    else if (pageMode)
        currentRow = firstRow;
    else
        ScrollTo(firstRow + 1);
}

void GridCursor::PageUp()
{
    ReturnToScreen();
    if (firstRow > pageRows)
        ScrollTo(firstRow - pageRows);
    else
        SetFirstRow(firstRow > 0 ? 0 : rowCount - VisibleRows());
}

void GridCursor::PageDown()
{
    ReturnToScreen();
    if (ShowsAll())
        currentRow = rowCount - 1;
    else if (LastRow() == rowCount - 1)
        SetFirstRow(0);
    else
        ScrollTo(LastRow() + 1);
}

void GridCursor::ToLastRow()
{
    if (LastRow() < rowCount - 1)
        firstRow = rowCount - 1;
    currentRow = rowCount - 1;
}

void GridCursor::AutoPageStep()
{
    if (!ShowsAll())
        PageDown();
}

void GridCursor::ScrollTo(int row)
{
    row = std::clamp(row, 0, rowCount - 1);
    currentRow = std::min(currentRow + row - firstRow, rowCount - 1);
    firstRow = row;
}

void GridCursor::StepAround(int step)
{
    currentRow = (currentRow + step + rowCount) % rowCount;
    const int asLastRow = std::max(0, currentRow - pageRows + 1);
    if (currentRow < firstRow)
        firstRow = pageMode ? asLastRow : currentRow;
    else if (currentRow > LastRow())
        firstRow = pageMode && step > 0 ? currentRow : asLastRow;
}

void GridCursor::ShowOnItsPage(int row)
{
    currentRow = std::clamp(row, 0, rowCount - 1);
    firstRow = currentRow - currentRow % pageRows;
}

void GridCursor::SetRowCount(int count)
{
    rowCount = count;
    currentRow = std::clamp(currentRow, 0, std::max(0, count - 1));
    firstRow = std::min(firstRow, currentRow);
}
