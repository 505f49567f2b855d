#include "terminal/app/trees/side_bars.h"

#include "terminal/app/app_commands.h"
#include "terminal/app/trees/tree_contents.h"
#include "terminal/controls/bars/paged_control_bar.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/workspace/assist_pages.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/frame_events.h"

#include <QEvent>
#include <QMainWindow>
#include <QScopedValueRollback>

CSideBars::CSideBars(QMainWindow& frame) : QObject(&frame), m_frame(frame)
{
    if (!g_assistPages.empty())
        g_frameMessageHandlers[UM_ASSIST_SHOW] = [this](MsgParam kind, MsgParam) {
            g_settings.restShow = true;
            Arrange();
            const auto page = std::ranges::find(g_assistPages, AssistKind(kind), &AssistPage::kind);
            m_assistBar->SelectPage(int(page - g_assistPages.begin()));
        };
    connect(&FrameEvents::Instance(), &FrameEvents::MarketDataReloaded, this, &CSideBars::RefillTrees);
    connect(&FrameEvents::Instance(), &FrameEvents::OptionsApplied, this, &CSideBars::RefillTrees);
    connect(&FrameEvents::Instance(), &FrameEvents::SectorListChanged, this, &CSideBars::RefillTrees);
    connect(&BlockEvents::Instance(), &BlockEvents::OwnStocksChanged, this, &CSideBars::RefillTrees);
}

void CSideBars::MakeTreeBar()
{
    m_treeBar = new CPagedControlBar(&m_frame, "功能树", {217, 250});
    m_treeBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    if (!WebTree().empty())
        m_treeBar->AddPage("网站", new CTreePage("webTree", WebTree));
    m_treeBar->AddPage("功能", new CTreePage("functionTree", FunctionTree));
    m_treeBar->AddPage("资讯", new CTreePage("informationTree", InformationTree));
    m_treeBar->AddPage("股票", new CTreePage("stockTree", StockTree));
    m_treeBar->AddPage("指标", new CTreePage("indicatorTree", IndicatorTree, DropMode::Formula));
    m_treeBar->SelectPage(g_settings.lastTreeSel);
    m_treeBar->hide();
    m_treeBar->installEventFilter(this);
    connect(m_treeBar, &CPagedControlBar::PageSelected, this, [](int page) { g_settings.lastTreeSel = page; });
    connect(m_treeBar, &QDockWidget::dockLocationChanged, this, [](Qt::DockWidgetArea side) {
        if (side != Qt::NoDockWidgetArea)
            g_settings.treePosition = side == Qt::RightDockWidgetArea;
    });
}

void CSideBars::MakeAssistBar()
{
    m_assistBar = new CPagedControlBar(&m_frame, "辅助区", {220, 250}, CMyControlBar::Buttons::All);
    m_assistBar->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    m_assistBar->SetButtonsRight(g_connectConfig.restRightBtn);
    for (const AssistPage& page : g_assistPages) {
        using enum AssistKind;
        m_assistBar->AddPage(page.title, page.make(),
                             page.kind == Web || page.kind == WebLogin || page.kind == Registration);
    }
    m_assistBar->ShowHeader(g_assistPages.size() > 1);
    m_assistBar->SelectPage(g_settings.lastRestSel);
    m_assistBar->hide();
    m_assistBar->installEventFilter(this);
    connect(m_assistBar, &CPagedControlBar::PageSelected, this, [](int page) { g_settings.lastRestSel = page; });
}

void CSideBars::RegisterCommands(CommandRegistry& commands)
{
    const auto toggle = [this](bool& shown) { return SwitchAction(shown, [this] { Arrange(); }); };
    commands.Add({.id = CMD_SHOW_TREE_BAR, .text = "功能树", .icon = "tree", .action = toggle(g_settings.treeShow)});
    if (!g_assistPages.empty())
        commands.Add({.id = CMD_SHOW_ASSIST_BAR, .text = "辅助区", .action = toggle(g_settings.restShow)});
}

void CSideBars::RefillTrees()
{
    if (!m_treeBar)
        return;
    for (int page = 0; page < m_treeBar->GetPageCount(); ++page)
        static_cast<CTreePage*>(m_treeBar->GetPage(page))->Refill();
}

void CSideBars::Arrange()
{
    const QScopedValueRollback arranging(m_arranging, true);
    // A bar and its pages are made when they are first shown: the first screen needs neither.
    if (g_settings.treeShow && !m_treeBar)
        MakeTreeBar();
    if (m_treeBar)
        Place(*m_treeBar, g_settings.treePosition ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea,
              g_settings.treeShow);
    if (g_settings.restShow && !m_assistBar && !g_assistPages.empty())
        MakeAssistBar();
    if (!m_assistBar)
        return;
    const bool wasHidden = m_assistBar->isHidden();
    Place(*m_assistBar, g_settings.restPosition ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea,
          g_settings.restShow);
    if (wasHidden && !m_assistBar->isHidden())
        SendMsg(m_assistBar, UM_ASSIST_SHOW);
}

void CSideBars::Place(CPagedControlBar& bar, Qt::DockWidgetArea side, bool shown)
{
    if (m_frame.dockWidgetArea(&bar) != side && !(bar.isFloating() && bar.isVisible()))
        m_frame.addDockWidget(side, &bar);
    bar.setVisible(shown && !m_frame.isFullScreen());
}

// The user hides a bar by its own button too.
bool CSideBars::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_arranging && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        (watched == m_treeBar ? g_settings.treeShow : g_settings.restShow) = event->type() == QEvent::ShowToParent;
    return false;
}
