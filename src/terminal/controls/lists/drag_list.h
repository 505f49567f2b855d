// Lists whose rows the user can drag onto a chart or a text view.
#pragma once

#include <QPointer>
#include <QTreeWidget>

class QLabel;

// A row's first column holds under this role what is dragged.
constexpr int kRowDataRole = Qt::UserRole;

enum class DropMode {
    // The data is DroppedFormula's. The analysis view gets UM_STOCK_DROPPED with its kind and index.
    Formula,
    // The data is a stock index. The analysis view shows the security, and so does the owner of a text area.
    Stock,
};

constexpr int DroppedFormula(int kind, int index)
{
    return kind << 16 | (index & 0xFFFF);
}

// Where a formula was last dropped, in the view's coordinates.
inline QPoint g_dropPoint;

// Makes the rows of any item view draggable, for as long as the view lives. It follows the mouse itself, since
// Qt's own dragging cannot drop on a window that a modal dialog blocks.
class RowDragger : public QObject {
public:
    explicit RowDragger(QAbstractItemView* view, DropMode mode = DropMode::Stock);

    void SetDropMode(DropMode mode) { m_mode = mode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* TargetAt(QPoint global) const;
    void Follow(QPoint global);
    void EndDrag();
    void Drop(int data, QPoint global) const;

    QAbstractItemView* m_view;
    DropMode m_mode;
    QPersistentModelIndex m_row; // under the pressed button
    QPoint m_pressPoint;
    QPointer<QLabel> m_image; // while dragging
};

// A list with columns, whose rows are securities unless the drop mode says otherwise.
class CDragListCtrl : public QTreeWidget {
public:
    explicit CDragListCtrl(QWidget* parent = nullptr);

    void SetDropMode(DropMode mode) { m_dragger->SetDropMode(mode); }
    QTreeWidgetItem* AddRow(const QStringList& texts, int data);
    static int RowData(const QTreeWidgetItem& row) { return row.data(0, kRowDataRole).toInt(); }

private:
    RowDragger* m_dragger;
};
