#include "terminal/grid/quotes/grid_view.h"

#include "terminal/controls/printing.h"
#include "terminal/controls/widgets/text_rich_edit.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/engine/stock_lists.h"
#include "terminal/grid/quotes/hq_grid_unit.h"
#include "terminal/grid/quotes/trend_strip.h"
#include "terminal/workspace/view_registry.h"

#include <ranges>

std::optional<grid_list_descriptor> GetGridListDescriptor()
{
    for (CTerminalView* view : g_viewRegistry.Views() | std::views::reverse)
        if (const auto* list = qobject_cast<CGridView*>(view))
            return list->Grid().GetListDescriptor();
    return {};
}

CGridView::CGridView()
    : m_units(this, UnitHostKind::QuoteList, SerialOwner::GridView), m_strip(new CTrendStrip(this)),
      m_textBox(new CTextRichEdit(CTextRichEdit::Colors::Information, this)),
      m_grid(static_cast<CHqGridUnit*>(m_units.CreateUnit(0, UnitType::HQGRID_UNIT, 0)))
{
    m_textBox->setObjectName("groupText");
    m_textBox->setFocusPolicy(Qt::NoFocus);
    connect(m_grid, &CGridUnit::ListChanged, this, &CGridView::OnListChanged);
    connect(m_strip, &CTrendStrip::Activated, this, &CGridView::OnStripActivated, Qt::QueuedConnection);
    connect(m_strip, &CTrendStrip::CloseRequested, this, &CGridView::OfferToCloseStrip, Qt::QueuedConnection);
    BindRange(CMD_PRINT, kPrintModeCount, [this](int mode) {
        RunPrintCommand(PrintMode(mode), this, std::bind_front(&CGridUnit::PrintPages, m_grid));
    });
    BuildStrip();
}

StockIndex CGridView::GetCurrentStock() const
{
    return m_grid->GetCurrentStock();
}

StockList CGridView::GetStockList() const
{
    return m_grid->GetStockList();
}

void CGridView::OnActivateView(bool active)
{
    if (!active)
        return;
    for (CQuoteConnection* connection : {g_quoteConn, g_dsConn})
        if (connection)
            connection->ResetGridRequests();
    g_blockContentsChanged = false;
    m_grid->Reload();
}

void CGridView::ApplyColors()
{
    BuildStrip();
    m_grid->ApplyColors();
}

void CGridView::ReloadView()
{
    SendMsg(m_grid, UM_GRID_TABS_CHANGED);
    BuildStrip();
    m_grid->Reload();
}

MsgResult CGridView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message == UM_GRID_RESET)
        BuildStrip();
    if (message == UM_BLOCK_CONTENTS_CHANGED)
        g_blockContentsChanged = false;
    return m_units.ProcessMsg(message, wParam) ? 1 : SendMsg(m_grid, message, wParam, lParam);
}

void CGridView::ToggleTrendStrip()
{
    g_settings.showFySwitch = !g_settings.showFySwitch;
    if (!g_settings.showFySwitch && m_grid->GetListType().IsGroup())
        m_grid->ShowRememberedList();
    LayOut();
}

void CGridView::OfferToCloseStrip()
{
    if (ShowMessageBox("确定关闭趋势导航信息吗?\r\n若想打开,请选择'资讯'菜单中的趋势导航信息.", PromptIcon::Question,
                       PromptButtons::OkCancel) == Button::Ok)
        g_commands.Post(CMD_TREND_STRIP);
}

void CGridView::OnStripActivated(int command)
{
    if (const auto list = ListOfCommand(command))
        m_grid->SetListKind(*list);
    else
        m_grid->ShowRememberedList();
}

void CGridView::BuildStrip()
{
    m_strip->Build();
    OnListChanged();
}

void CGridView::OnListChanged()
{
    const ListId list = m_grid->GetListType();
    const bool isGroup = list.IsGroup() && list.GroupPosition() < std::ssize(g_stockGroups);
    const int position = isGroup ? list.GroupPosition() : -1;
    user_group* group = isGroup ? &g_stockGroups[position] : nullptr;
    if (group)
        group->currentItem = list.argument;
    SelectGroup(position);

    setWindowTitle("行情图-" + m_grid->GetTitle());
    m_strip->ShowGroup(position, list.argument);
    ShowGroupText(group && group->type == user_group::kTextType ? group : nullptr);
    LayOut();
}

// The grid stays beneath the text and keeps the keyboard.
void CGridView::ShowGroupText(const user_group* group)
{
    const std::vector<GroupSection> sections = group ? ReadGroupSections(*group) : std::vector<GroupSection>();
    m_textBox->setPlainText(sections.empty() ? QString() : sections.front().lines.join(u'\n'));
    m_textBox->setVisible(group);
    m_textBox->raise();
}

void CGridView::LayOut()
{
    const bool hasStrip = g_settings.showFySwitch && !g_stockGroups.empty();
    const QRect below = rect().adjusted(0, hasStrip ? CTrendStrip::kHeight : 0, 0, 0);
    m_strip->setVisible(hasStrip);
    m_strip->setGeometry(0, 0, width(), CTrendStrip::kHeight);
    m_textBox->setGeometry(below);
    m_grid->Place(below);
}

void CGridView::resizeEvent(QResizeEvent*)
{
    LayOut();
}
