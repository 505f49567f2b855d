// Choosing one of the user's sectors, or any range of securities.
#pragma once

#include "terminal/core/securities/ranges.h"
#include "terminal/sectors/sector_list.h"

class CSelectBlockDlg : public QDialog {
public:
    CSelectBlockDlg(const QString& title, std::optional<BlockId> preselected, QWidget* parent);

    // After OK.
    BlockId Chosen() const { return *m_sectors->Current(); }

private:
    SectorList* m_sectors;
};

// Both ask for the sector first. False when nothing was done.
bool ShowAddToBlockDialog(const StockList& stocks, QWidget* parent);
bool SaveAsChosenSector(const StockList& stocks, QWidget* parent);

struct NamedRange {
    stock_range_entry entry;
    QString name; // whole: the entry's may be cut
};
// The categories, regions, industries, concepts and user sectors.
std::vector<NamedRange> ListRanges();

class CChangeRangeDlg : public QDialog {
public:
    explicit CChangeRangeDlg(QWidget* parent);

    // After OK.
    const NamedRange& Chosen() const;
    void accept() override;

private:
    std::vector<NamedRange> m_ranges = ListRanges();
    QListWidget* m_list;
};
