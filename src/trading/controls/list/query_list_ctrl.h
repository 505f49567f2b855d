// The one list of the trading library: sortable rows of coloured texts, with check boxes, a cell editor and output.
// Rows are numbered as they are shown. Whatever outlasts an event should hold a row's key instead.
#pragma once

#include "trading/controls/list/header_ctrl.h"
#include "trading/controls/list/list_contents.h"
#include "trading/session/rules/input_class.h"

#include <QTableView>

class QLineEdit;

class CQueryListCtrl : public QTableView {
    Q_OBJECT

public:
    explicit CQueryListCtrl(QWidget* parent = nullptr);

    // Heads a printout.
    void SetTitle(const QString& title);
    // For the output only; the page shows them itself.
    void SetCurrencyTotals(std::vector<money_line> lines, bool printed);
    void EnableSummary(bool enable) { m_summaryAllowed = enable; }
    // The rows then stay in the order given, and the titles take no clicks.
    void DisableSorting(bool disable);
    CXHeaderCtrl& Header() const { return *m_header; }

    // Each column then stays as wide as the widest text it has shown since its columns were set.
    void KeepColumnWidths(bool keep) { m_widthsKept = keep; }
    // Also drops the rows.
    void SetColumns(std::vector<list_column> columns);
    // Replaces the rows, sorts them as the header says and fits the columns to them.
    void SetRows(std::vector<list_row> rows);
    void DeleteAllRows() { SetRows({}); }

    // The least width of the list that shows every column whole, its titles on two lines if need be, with room for a
    // vertical scroll bar.
    int WidthShowingEveryColumn() const;

    int RowCount() const;
    const list_row& Row(int row) const;
    QString GetCellText(int row, int column) const { return Row(row).cells.value(column); }
    // -1 when there is none.
    int RowOfKey(int64_t key) const;
    int GetSelectedRow() const;
    std::vector<int> CheckedRows() const;
    // With the rows as they are shown.
    list_contents Contents() const;

    // These ignore row -1, and checks ignore a row without a box.
    void SetCellText(int row, int column, const QString& text, const QColor& color);
    void MarkRow(int row, RowMark mark);
    void SetRowCheck(int row, bool checked);
    void CheckAllRows(bool checked);

    // Opens an edit over the cell. Enter or leaving it brings CellEdited, if the text has changed. A text that does not
    // fit the class is refused whole with the standard words, and the edit opens again with it for the user to mend.
    // With `decimals`, a Decimal takes no more places than those, whatever the centre lets the price edits take: for a
    // price that goes out rounded to them.
    void EditCell(int row, int column, InputClass inputClass, int decimals = 0);
    bool IsEditing() const { return m_edited.isValid(); }
    // Asks where to, and writes or prints the list. `name` is the file's, after the date.
    void Output(const QString& name);

signals:
    void RowDoubleClicked(int row);
    void EnterPressed();
    void CellClicked(int row, int column);
    void LinkClicked(int row, int column);
    void CellEdited(qint64 key, int column, const QString& text);
    void CheckChanged(int row);
    // From the context menu, which starts with the widget's own actions().
    void OutputRequested();
    void SummaryRequested();
    void RefreshRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Model;
    class Painter;
    struct column_texts {
        int cells = 0;   // the widest cell's, with the check box
        int oneLine = 0; // and of the title too, on one line
        int twoLines = 0;
    };

    void Resort();
    void FitColumn(int column);
    // Each column is as wide as its widest text and a padding, which closes up where that lets the list show its last
    // column whole, the titles breaking onto two lines where only that does.
    void SpreadColumns();
    // Of all the columns, with their titles on one line or two.
    int WidestTexts(int column_texts::*lines) const;
    void ToggleCheck(int row);
    void CloseEditor(bool commit);
    void RefuseEdited(int64_t key, int column, const QString& text);

    Model* m_model;
    CXHeaderCtrl* m_header;
    QLineEdit* m_editor;
    QModelIndex m_edited;
    InputClass m_editedClass = InputClass::Any;
    int m_editedDecimals = 0;
    bool m_summaryAllowed = false;
    bool m_sortingDisabled = false;
    bool m_widthsKept = false;
    std::vector<column_texts> m_textWidths; // of each column, without its padding
};
