// The first row on the screen and the current row of a list, and the ways in which they move.
#pragma once

#include <algorithm>

struct GridCursor {
    int rowCount = 0;
    int pageRows = 1; // that fit the screen wholly
    // The current row then wraps within the page, and the list moves by whole pages only.
    bool pageMode = true;
    int firstRow = 0;
    int currentRow = 0;

    int VisibleRows() const { return std::clamp(rowCount - firstRow, 0, pageRows); }
    int LastRow() const { return firstRow + VisibleRows() - 1; }
    bool ShowsAll() const { return VisibleRows() == rowCount; }

    // These need a list that is not empty.
    void RowUp();
    void RowDown();
    void PageUp();
    void PageDown();
    void ToFirstRow() { SetFirstRow(0); }
    void ToLastRow();
    void AutoPageStep();
    // The current row keeps its place on the screen.
    void ScrollTo(int row);
    // To the row next to the current one, or from one end of the list to the other, and on to the screen.
    void StepAround(int step);
    // Makes the row current, and turns to its page.
    void ShowOnItsPage(int row);

    void SetFirstRow(int row) { firstRow = currentRow = row; }
    void SetRowCount(int count);

private:
    // After the screen has shrunk, the current row may lie below it.
    bool ReturnToScreen();
};
