// Combining two ranges of securities into a third list.
#pragma once

#include "terminal/sectors/choice_dialogs.h"

#include <array>

class QComboBox;
class QLabel;
class QTreeWidget;

// "差集" is what belongs to exactly one of the two.
enum class SetOperation { Union, Difference, Intersection };
// The first list's securities come first; an intersection is in the second list's order.
StockList CombineStocks(const StockList& first, const StockList& second, SetOperation operation);

class CStockSetOpDlg : public QDialog {
public:
    explicit CStockSetOpDlg(QWidget* parent);

private:
    void ChooseRange(int which);
    void OnCompute();

    std::array<std::optional<stock_range_entry>, 2> m_ranges;
    std::array<QLabel*, 2> m_rangeNames{};
    QComboBox* m_operation;
    QLabel* m_count;
    QTreeWidget* m_result;
};
