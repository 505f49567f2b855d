#include "terminal/sectors/stock_sectors.h"

#include "platform/format.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/sectors/choice_dialogs.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

bool followsActiveView = true;

bool Holds(const StockList& stocks, StockIndex stock)
{
    return std::ranges::find(stocks, stock) != stocks.end();
}

// The securities of a section's rows, as the quote list counts them.
StockList StocksOfSection(const GroupSection& section)
{
    const QStringList header = section.lines.value(0).split('|');
    const auto code = std::ranges::find_if(header, [](const QString& field) { return field.startsWith("$ZQDM&"); });
    StockList stocks;
    for (const QString& line : code == header.end() ? QStringList() : section.lines.mid(1)) {
        const int column = int(code - header.begin());
        if (const auto* record = g_stockTable->FindRecordAnyMarket(line.section('|', column, column).trimmed()))
            stocks.push_back(g_stockTable->GetIndex(record));
    }
    return stocks;
}

class CBlocksOfStockDlg : public QDialog {
public:
    CBlocksOfStockDlg(StockIndex stock, QWidget* parent) : QDialog(parent), m_stock(stock)
    {
        setWindowTitle("该股票包括在下列自定义板块中");
        for (int number = 0; const QString& caption : SectorCaptions())
            if (const BlockId block = BlockId::FromNumber(number++); Holds(ReadBlockFile(block), stock))
                SetTicked(*AddRow(*m_list, {}, {GetBlockFileName(block), caption}, block.Number()), true);

        QPushButton* remove = MakeButton("从板块中删除", this, &CBlocksOfStockDlg::Remove);
        auto* row = new QHBoxLayout(this);
        row->addWidget(m_list);
        row->addLayout(MakeButtonColumn({remove, MakeTickAllButton(m_list, true), MakeTickAllButton(m_list, false),
                                         MakeButton("关闭", this, &QDialog::reject)}));
        remove->setDefault(true);
    }

    bool IsEmpty() const { return m_list->topLevelItemCount() == 0; }

private:
    void Remove()
    {
        const std::vector<int> numbers = RowValues(*m_list, QTreeWidgetItemIterator::Checked);
        if (numbers.empty())
            return;
        for (const int number : numbers)
            RemoveStockFromBlock(BlockId::FromNumber(number), m_stock);
        AnnounceSectorContents();
        accept();
    }

    StockIndex m_stock;
    QTreeWidget* m_list = MakeList({"板块简称", "板块名称"}, 1);
};

} // namespace

void ShowStockBlocksDialog(StockIndex stock, QWidget* parent)
{
    if (CBlocksOfStockDlg dialog(stock, parent); dialog.IsEmpty())
        ShowMessageBox("该股票不属于任何自定义板块", PromptIcon::Information);
    else
        dialog.exec();
}

CStockSectorsDlg::CStockSectorsDlg(QWidget* parent)
    : QDialog(parent), m_sectorList(MakeList({"板块名称", "板块类别", "股票数"})),
      m_groupRowList(MakeList({"趋势导航", "所在行"}))
{
    m_groupRowList->setObjectName("groupRows");
    connect(m_sectorList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* row) { OpenList(RowValue(*row), m_stock); });
    connect(m_groupRowList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row) {
        g_groupSelection = m_groupRows[RowValue(*row)];
        OpenList(kShowGroupSelection, 0);
    });

    auto* follow = new QCheckBox("同股票联动");
    follow->setChecked(followsActiveView);
    connect(follow, &QCheckBox::toggled, [](bool on) { followsActiveView = on; });
    auto* timer = new QTimer(this);
    timer->callOnTimeout(this, [this] {
        if (followsActiveView && GetActiveViewStock() != m_stock)
            ShowStock(GetActiveViewStock());
    });
    timer->start(500ms);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_sectorList, 0, 0);
    grid->addWidget(m_groupRowList, 0, 1, 1, 2);
    grid->addWidget(new QLabel("双击查看板块并定位个股."), 1, 0);
    grid->addWidget(follow, 1, 1);
    grid->addWidget(MakeButton("关闭", this, &QDialog::reject), 1, 2);
    resize(540, 280);
}

void CStockSectorsDlg::ShowStock(StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record)
        return;
    m_stock = stock;
    setWindowTitle(Format("%s(%s)所属板块", record->name, record->code));
    FillSectors();
    FillGroupRows();
}

void CStockSectorsDlg::FillSectors()
{
    struct Kind {
        const char* caption;
        int firstRange;
    };
    const std::map<RangeType, Kind> kinds = {{RangeType::Region, {"地区", kRangeRegions}},
                                             {RangeType::Industry, {"行业", kRangeIndustries}},
                                             {RangeType::Concept, {"概念", kRangeConcepts}}};
    std::vector<NamedRange> ranges = ListRanges();
    std::erase_if(ranges, [](const NamedRange& range) { return range.entry.type == RangeType::Category; });
    std::ranges::stable_partition(
        ranges, [&](const NamedRange& range) { return !kinds.contains(RangeType(range.entry.type)); });

    m_sectorList->clear();
    const QIcon folder(":/terminal/controls/folder.svg");
    for (const auto& [entry, name] : ranges) {
        const auto found = kinds.find(RangeType(entry.type));
        const Kind kind = found == kinds.end() ? Kind{"自定", kRangeUserSectors} : found->second;
        const int range = kind.firstRange + entry.index;
        if (const StockList members = GetRangeStocks(range); Holds(members, m_stock))
            AddRow(*m_sectorList, folder, {name, kind.caption, QString::number(members.size())}, range);
    }
}

void CStockSectorsDlg::FillGroupRows()
{
    // The update of the files waits for the server, and the user may close this window meanwhile.
    const QPointer self(this);
    const bool offered = g_settings.showFySwitch && !g_stockGroups.empty() && PrepareGroupData(false);
    if (!self)
        return;
    m_groupRowList->clear();
    m_groupRows.clear();
    for (int position = 0; offered && position < std::ssize(g_stockGroups); ++position) {
        const user_group& group = g_stockGroups[position];
        if (!group.children.empty() || group.type == user_group::kTextType)
            continue;
        const std::vector<GroupSection> sections = ReadGroupSections(group);
        for (int item = 0; item < std::min(std::ssize(sections), std::ssize(group.items)); ++item) {
            for (int row = 0; const StockIndex stock : StocksOfSection(sections[item])) {
                ++row;
                if (stock != m_stock)
                    continue;
                AddRow(*m_groupRowList, {}, {group.items[item].title, QString::number(row)}, int(m_groupRows.size()));
                m_groupRows.push_back({position, item, row});
            }
        }
    }
}

void CStockSectorsDlg::OpenList(int range, StockIndex stock)
{
    SendToView(kGridView, UM_GRID_SHOW_SECTOR, range, stock);
    if (g_mainWindow)
        g_mainWindow->activateWindow();
}
