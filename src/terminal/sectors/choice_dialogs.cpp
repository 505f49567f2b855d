#include "terminal/sectors/choice_dialogs.h"

#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/tabs/list_menus.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/stock_table.h"

#include <QListWidget>

namespace {

constexpr auto kUserSectorRange = RangeType(5);

BlockId g_lastAddBlock = BlockId::Own();

} // namespace

CSelectBlockDlg::CSelectBlockDlg(const QString& title, std::optional<BlockId> preselected, QWidget* parent)
    : QDialog(parent), m_sectors(new SectorList(NameCheck::OwnSectors))
{
    setWindowTitle(title);
    QDialogButtonBox* buttons = MakeOkCancel(this);
    QAbstractButton* ok = buttons->buttons().front();
    ok->setEnabled(false);
    connect(m_sectors, &SectorList::CurrentChanged, this, [this, ok] { ok->setEnabled(bool(m_sectors->Current())); });
    connect(m_sectors, &SectorList::DoubleClicked, ok, &QAbstractButton::click);
    if (preselected)
        m_sectors->SetCurrent(*preselected);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_sectors);
    column->addWidget(buttons);
    m_sectors->setFocus();
    resize(320, 340);
}

bool ShowAddToBlockDialog(const StockList& stocks, QWidget* parent)
{
    CSelectBlockDlg dialog("加入到板块", g_lastAddBlock, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    g_lastAddBlock = dialog.Chosen();
    for (const StockIndex stock : stocks)
        if (const stock_code_record* record = g_stockTable->GetRecord(stock))
            if (!AddStockToBlock(dialog.Chosen(), record->Code(), record->market))
                break;
    AnnounceSectorContents();
    return true;
}

bool SaveAsChosenSector(const StockList& stocks, QWidget* parent)
{
    if (stocks.empty())
        return false;
    CSelectBlockDlg dialog("请选择板块", std::nullopt, parent);
    if (dialog.exec() != QDialog::Accepted || !ConfirmBlockOverwrite(dialog.Chosen()) ||
        !SaveListAsBlock(stocks, dialog.Chosen()))
        return false;
    AnnounceSectorContents();
    return true;
}

std::vector<NamedRange> ListRanges()
{
    std::vector<NamedRange> ranges;
    const auto add = [&](RangeType type, const QStringList& names) {
        for (int16_t index = 0; const QString& name : names) {
            ranges.push_back({{type, index++}, name});
            ranges.back().entry.name = name;
        }
    };
    const auto namesOf = [](int menuKind) {
        QStringList names;
        std::ranges::transform(GetListEntries(menuKind), std::back_inserter(names), &ListEntry::text);
        return names;
    };
    QStringList concepts;
    std::ranges::transform(g_conceptSectors, std::back_inserter(concepts), &ConceptSector::name);

    add(RangeType::Category, namesOf(kCategoryMenu).first(kCategoryThirdBoard + 1));
    add(RangeType::Region, RegionNames());
    add(RangeType::Industry, IndustryNames());
    add(RangeType::Concept, concepts);
    add(kUserSectorRange, SectorCaptions().sliced(BlockId::User(0).Number()));
    return ranges;
}

CChangeRangeDlg::CChangeRangeDlg(QWidget* parent) : QDialog(parent), m_list(new QListWidget)
{
    setWindowTitle("选择分类或板块");
    m_list->setObjectName("ranges");
    m_list->setWrapping(true);
    m_list->setGridSize({104, 20});
    m_list->setResizeMode(QListView::Adjust);
    const QIcon folder(":/terminal/controls/folder.svg");
    for (const NamedRange& range : m_ranges)
        new QListWidgetItem(folder, range.name, m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_list);
    column->addWidget(MakeOkCancel(this));
    resize(660, 440);
}

const NamedRange& CChangeRangeDlg::Chosen() const
{
    return m_ranges[m_list->currentRow()];
}

void CChangeRangeDlg::accept()
{
    if (!m_list->selectedItems().isEmpty())
        QDialog::accept();
}
