#include "terminal/controls/pickers/select_stock_dialog.h"

#include "libs/skin/gdi_util.h"
#include "terminal/controls/lists/drag_list.h"
#include "terminal/controls/lists/spirit_keys.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/tabs/list_menus.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/text.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/grid_tabs.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>

namespace {

// By StockChoice::Purpose.
constexpr const char* kTitles[] = {"选择股票", "选择叠加的股票", "选择基准股票", "选择对照股票"};

bool HasRelatedTab(const StockChoice& choice)
{
    return choice.purpose == StockChoice::Overlay || choice.purpose == StockChoice::Comparison;
}

QStringList NamesOf(int menuKind)
{
    QStringList names;
    for (const ListEntry& entry : GetListEntries(menuKind))
        names << entry.text;
    return names;
}

QStringList DsMarketNames()
{
    QStringList names;
    if (g_useDsMarkets)
        for (const ds_market_entry& market : g_dsMarkets)
            names << market.name.Text();
    return names;
}

// A code of four characters is one of Hong Kong's.
const stock_code_record* FindRelated(const stock_relation_record& relation)
{
    constexpr int kMainBoard = 31;
    constexpr int kGrowthBoard = 32;
    const QString code = relation.code.Text();
    if (code.size() != 4)
        return g_stockTable->FindRecord(code, relation.market);
    for (const auto& [market, name] : {SecurityId{kMainBoard, code}, {kGrowthBoard, code}, {kMainBoard, "HK" + code}})
        if (const stock_code_record* record = g_stockTable->FindDsRecord(market, name))
            return record;
    return nullptr;
}

} // namespace

StockList ListRelatedStocks(const stock_code_record* current)
{
    StockList stocks;
    const auto add = [&](const stock_code_record* record) {
        if (record)
            stocks.push_back(g_stockTable->GetIndex(record));
        return record != nullptr;
    };
    const bool hasShanghai = add(g_stockTable->FindRecord("999999", MARKET_SH));
    if (!add(g_stockTable->FindRecord("399001", MARKET_SZ)) || !hasShanghai || !current)
        return stocks;

    if (const auto* etf = FindEtf(current))
        add(g_stockTable->FindRecord(etf->indexCode, current->market));
    if (!IsIndexRecord(current))
        for (const stock_relation_record& relation : g_stockInfo.GetRelations(current))
            if (const stock_code_record* related = FindRelated(relation); related != current)
                add(related);
    return stocks;
}

std::vector<CSelectStockDlg::Tab> CSelectStockDlg::TabsFor(const StockChoice& choice)
{
    const QStringList categories = NamesOf(kCategoryMenu);
    const auto ofType = [](RangeType type) { return [type](int index) { return GetRangeStocksByType(type, index); }; };
    const auto ofMarket = [](int index) { return GetCategoryStocks(kCategoryFirstDsMarket + index); };
    const auto ofCategory = [=, count = int(categories.size())](int index) {
        return index < count ? GetCategoryStocks(index) : ofMarket(index - count);
    };

    std::vector<Tab> tabs = {
        {"分类", categories + DsMarketNames(), ofCategory},
        {"地区板块", RegionNames(), ofType(RangeType::Region)},
        {"行业板块", IndustryNames(), ofType(RangeType::Industry)},
        {"概念板块", NamesOf(grid_tab_entry::kConceptMenu), ofType(RangeType::Concept)},
        {"组合板块", NamesOf(kCombinationMenu), ofType(RangeType::Combination)},
        {"用户板块", QStringList{"自选股", "条件股"} + NamesOf(grid_tab_entry::kUserBlockMenu),
         [](int index) { return ReadBlockFile(BlockId::FromNumber(index)); }},
    };
    if (g_useDsMarkets && choice.offerDsMarkets)
        tabs.push_back({"三方行情", DsMarketNames(), ofMarket});
    if (HasRelatedTab(choice))
        tabs.push_back({"其它",
                        {choice.purpose == StockChoice::Overlay ? "叠加股票" : "对照股票"},
                        [related = ListRelatedStocks(choice.current)](int) { return related; }});
    return tabs;
}

CSelectStockDlg::CSelectStockDlg(const StockChoice& choice, QWidget* parent)
    : QDialog(parent), m_tabs(TabsFor(choice)), m_tabBar(new QTabBar), m_categories(new QListWidget),
      m_stocks(new QListWidget)
{
    setWindowTitle(kTitles[choice.purpose]);
    for (const Tab& tab : m_tabs)
        m_tabBar->addTab(tab.title);
    m_tabBar->setCurrentIndex(HasRelatedTab(choice) ? m_tabBar->count() - 1 : 0);
    LayOut(choice.single);
    ShowCategories();

    connect(m_tabBar, &QTabBar::currentChanged, this, &CSelectStockDlg::ShowCategories);
    connect(m_categories, &QListWidget::itemSelectionChanged, this, &CSelectStockDlg::ShowStocks);
    connect(m_stocks, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    for (QWidget* receiver : std::initializer_list<QWidget*>{this, m_categories, m_stocks})
        receiver->installEventFilter(this);

    if (HasRelatedTab(choice)) {
        m_categories->setCurrentRow(0);
        m_stocks->setCurrentRow(choice.preselectedMarket == MARKET_SH ? 0 : 1);
        m_stocks->setFocus();
    } else {
        m_categories->setFocus();
    }
}

void CSelectStockDlg::LayOut(bool single)
{
    m_tabBar->setObjectName("categoryTabs");
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(false);
    m_categories->setObjectName("categories");
    m_categories->setFixedWidth(fontMetrics().horizontalAdvance("上") * 10);
    m_stocks->setObjectName("stocks");
    m_stocks->setWrapping(true);
    m_stocks->setResizeMode(QListView::Adjust);
    m_stocks->setUniformItemSizes(true);
    m_stocks->setSelectionMode(single ? QListView::SingleSelection : QListView::ExtendedSelection);
    new RowDragger(m_stocks);

    QDialogButtonBox* buttons = MakeOkCancel(this);
    if (!single)
        connect(buttons->addButton("全选", QDialogButtonBox::ActionRole), &QPushButton::clicked, this, [this] {
            m_stocks->selectAll();
            m_stocks->setFocus();
        });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(single ? "仅单选，可用键盘精灵选择" : "按Ctrl或Shift多选,可用键盘精灵"));
    bottom->addWidget(buttons);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_tabBar, 0, 0, 1, 2);
    grid->addWidget(m_categories, 1, 0);
    grid->addWidget(m_stocks, 1, 1);
    grid->addLayout(bottom, 2, 0, 1, 2);
    resize(620, 450);
}

void CSelectStockDlg::ShowCategories()
{
    m_categories->clearSelection();
    m_categories->clear();
    const QIcon icon = CGdiUtil::Icon(":/terminal/controls/folder.svg");
    for (const QString& name : m_tabs[m_tabBar->currentIndex()].categories)
        new QListWidgetItem(icon, name, m_categories);
}

void CSelectStockDlg::ShowStocks()
{
    m_stocks->clear();
    const QListWidgetItem* category = m_categories->selectedItems().value(0);
    if (!category)
        return;
    const QIcon icon = CGdiUtil::Icon(":/terminal/controls/stock.svg");
    const int characters = g_stockTable->HasLongDsNames() ? 11 : 8;
    const QSize cell(characters * fontMetrics().horizontalAdvance("上"), fontMetrics().height() + 4);
    for (const StockIndex stock : m_tabs[m_tabBar->currentIndex()].stocksOf(m_categories->row(category))) {
        auto* item = new QListWidgetItem(icon, TrimSpaces(g_stockTable->GetName(stock)));
        item->setData(kRowDataRole, stock);
        item->setSizeHint(cell);
        m_stocks->addItem(item);
    }
}

void CSelectStockDlg::accept()
{
    QModelIndexList rows = m_stocks->selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end());
    m_result.clear();
    for (const QModelIndex& row : rows)
        m_result.push_back(row.data(kRowDataRole).toInt());
    if (!m_result.empty())
        QDialog::accept();
}

bool CSelectStockDlg::eventFilter(QObject* watched, QEvent* event)
{
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    if (!key || !IsSpiritKey(*key) || key->text() == "?" || !g_keyboardSpirit.pickStock)
        return QDialog::eventFilter(watched, event);
    if (const StockIndex stock = g_keyboardSpirit.pickStock(key->text(), this); g_stockTable->GetRecord(stock)) {
        m_result = {stock};
        QDialog::accept();
    }
    return true;
}
