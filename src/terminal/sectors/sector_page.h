// The options page on which the user keeps the sectors and their members.
#pragma once

#include "terminal/core/sectors/block_files.h"
#include "terminal/workspace/option_pages.h"

class QLabel;
class QTreeWidget;
class SectorList;

// Members are saved when another sector is chosen, before an export, and on OK.
class CBlockPage : public OptionPage {
public:
    static constexpr char kName[] = "sectorPage";

    CBlockPage();
    bool Validate() override { return SaveMembers(); }
    Write Take() override { return {}; }

    // These three report to the user.
    void ExportTo(const QString& path);
    void ImportFrom(const QString& path);
    void ImportText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SwitchBlock();
    bool SaveMembers();
    void SetMembers(StockList members);
    // Gives the number that were new.
    int Append(const StockList& stocks);
    void FillMemberList();

    void AddStockBySpirit(const QString& typed);
    void OnDeleteStocks();
    void OnClearStocks();
    void Move(int step);
    void OnExportBlock();
    void OnImportBlock();
    void OnImportText();

    SectorList* m_sectors;
    QWidget* m_memberPane;
    QLabel* m_nameLabel;
    QTreeWidget* m_memberList;
    std::optional<BlockId> m_shown;
    StockList m_members;
    bool m_modified = false;
};
