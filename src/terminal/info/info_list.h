// The list of the share-reform and fundamental-analysis windows: typed columns that sort by a click on their
// header, a number kept with each row, and signals for the selected and the activated row.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <optional>
#include <variant>
#include <vector>

class QSortFilterProxyModel;

struct info_list_column {
    enum class Type { Text, Number, Date };

    QString caption; // "&" breaks the line
    Type type = Type::Text;
    int decimals = 0;
};

// Nothing shows as blank and sorts below every value.
using info_list_cell = std::variant<std::monostate, QString, double, int>;

class CInfoList : public QTableView {
    Q_OBJECT
public:
    explicit CInfoList(QWidget* parent = nullptr);

    void SetColumns(std::vector<info_list_column> columns);
    // The text of the first column, which names each row, in a colour of its own; an invalid one takes the list's.
    void SetFirstColumnColour(const QColor& colour);
    void SetRows(std::vector<std::vector<info_list_cell>> rows, std::vector<int> rowData);
    int RowCount() const;
    // The row data of the selected row in the order shown, or nothing.
    std::optional<int> SelectedRowData() const;
    // The rows as shown, for tests and exports: each cell's text.
    QStringList RowTexts(int row) const;
    // In the order shown; -1 with none selected.
    int SelectedRow() const;
    void SelectRow(int row);

signals:
    void RowSelected();
    void RowActivated();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Model;
    Model* m_model;
    QSortFilterProxyModel* m_sorted;
};
