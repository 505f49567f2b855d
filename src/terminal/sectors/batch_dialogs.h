// Acting on many securities at once, through a list with ticks.
#pragma once

#include "terminal/core/sectors/block_files.h"

#include <QDialog>

class QAbstractButton;
class QHBoxLayout;
class QTreeWidget;
class QVBoxLayout;

// The list, and the buttons that add its ticked securities to a sector and mark them.
class TickedStocksDlg : public QDialog {
protected:
    TickedStocksDlg(const QStringList& headers, const QString& markCaption, QWidget* parent);

    virtual void OnAddedToSector() {}
    virtual void OnMarked() {}
    StockList Ticked() const;

    QTreeWidget* m_list;
    QHBoxLayout* m_row;
    QVBoxLayout* m_buttons;

private:
    void AddToSector();
    void Mark(int mark);
};

class CBatchOperateDlg : public TickedStocksDlg {
public:
    // Of a list's screen. They can be removed when the list is one of the user's sectors.
    CBatchOperateDlg(const StockList& stocks, std::optional<BlockId> shownFrom, QWidget* parent);
    // Found in copied text.
    explicit CBatchOperateDlg(const StockList& stocks);

private:
    void OnAddedToSector() override { accept(); }
    void RemoveFrom(BlockId block);
};

class CMarkManageDlg : public TickedStocksDlg {
public:
    explicit CMarkManageDlg(QWidget* parent);

private:
    void OnMarked() override { Refill(); }
    void Refill();

    std::vector<QAbstractButton*> m_shownMarks; // from mark 1
};
