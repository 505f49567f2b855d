#include "trading/window/folders/folder_pane.h"

#include "platform/format.h"
#include "trading/controls/switch_bar.h"
#include "trading/controls/trade_look.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/window/folders/func_tree.h"

#include <QBoxLayout>
#include <QStackedWidget>
#include <QToolBox>

namespace {

constexpr int kSwitchBarHeight = 24;
constexpr int kMinSwitchWidth = 18;

} // namespace

CFolderPane::CFolderPane(std::vector<function_folder> folders, QWidget* parent)
    : QWidget(parent), m_folders(std::move(folders)), m_functions(ListFunctions(m_folders))
{
    for (const function_folder& folder : m_folders) {
        m_trees.push_back(new CFuncTree(folder));
        connect(m_trees.back(), &CFuncTree::PageChosen, this, &CFolderPane::PageChosen);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 0, 1);
    layout->setSpacing(2);
    if (g_tradeSettings.treeStyle != 0)
        BuildSwitches();
    else
        BuildDrawers();
}

void CFolderPane::BuildSwitches()
{
    m_switches = new CSwitchBar;
    m_switches->setObjectName("folderSwitches");
    m_switches->setFixedHeight(kSwitchBarHeight);
    m_switches->SetMinItemWidth(kMinSwitchWidth);
    m_stack = new QStackedWidget;
    for (size_t i = 0; i < m_folders.size(); ++i) {
        m_switches->AddItem(m_folders[i].name);
        m_stack->addWidget(m_trees[i]);
    }
    layout()->addWidget(m_switches);
    layout()->addWidget(m_stack);
    connect(m_switches, &CSwitchBar::Chosen, this, &CFolderPane::Choose);
}

void CFolderPane::BuildDrawers()
{
    m_drawers = new QToolBox;
    m_drawers->setObjectName("folderDrawers");
    m_drawers->layout()->setSpacing(1);
    const auto skin = [](int index) { return TradeSkinColor("CMySwitchBar2", index).name(); };
    m_drawers->setStyleSheet(Format("QToolBox::tab { border: 1px solid %s; padding-left: 4px;"
                                    " background: qlineargradient(x2: 0, y2: 1, stop: 0 %s, stop: 1 %s) }"
                                    "QToolBox::tab:selected { color: %s }",
                                    skin(4), skin(5), skin(6), skin(2)));
    for (size_t i = 0; i < m_folders.size(); ++i)
        m_drawers->addItem(m_trees[i], m_folders[i].name);
    layout()->addWidget(m_drawers);
    connect(m_drawers, &QToolBox::currentChanged, this, &CFolderPane::Choose);
}

PageId CFolderPane::QueryOf(int function) const
{
    const auto found = std::ranges::find_if(m_functions, [=](const function_entry& entry) {
        return IsQueryPage(entry.page) && FunctionOf(entry.page) == function;
    });
    return found == m_functions.end() ? PageId::None : found->page;
}

void CFolderPane::ShowFolder(FolderId folder)
{
    if (const auto found = std::ranges::find(m_folders, folder, &function_folder::id); found != m_folders.end())
        Show(int(found - m_folders.begin()));
}

void CFolderPane::Choose(int index)
{
    if (IsRequestBusy())
        return Show(m_current);
    Show(index);
    emit FolderChosen(m_folders[index].id);
}

void CFolderPane::Show(int index)
{
    m_current = index;
    if (m_drawers) {
        const QSignalBlocker notTheUser(m_drawers);
        m_drawers->setCurrentIndex(index);
    } else {
        m_switches->Select(index);
        m_stack->setCurrentIndex(index);
    }
}
