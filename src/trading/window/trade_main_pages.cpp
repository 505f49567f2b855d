// How the trading window turns a page id, a folder or a tab into the page that it shows.

#include "libs/skin/soft_keyboard.h"
#include "trading/login/notice_dlg.h"
#include "trading/session/account_lists.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/message_box.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/window/folders/folder_pane.h"
#include "trading/window/folders/func_tree.h"
#include "trading/window/page_area.h"
#include "trading/window/trade_main_dlg.h"
#include "trading/window/web/broker_addresses.h"

namespace {

using Tab = CTradeTitleBar::Command;

// Where a page is not simply called what its opener called it.
struct page_heading {
    int function;
    const char* title; // null keeps the opener's
    const char* listTitle = nullptr;
    std::optional<Tab> tab = {};
};

constexpr page_heading kHeadings[] = {
    {int(PageId::Buy), "买入", "股份", Tab::Buy},
    {int(PageId::MarketBuy), "市价买入", "股份", Tab::Buy},
    {int(PageId::Sell), "卖出", "股份", Tab::Sell},
    {int(PageId::MarketSell), "市价卖出", "股份", Tab::Sell},
    {int(StructId::CancellableOrders), nullptr, nullptr, Tab::Cancel},
    {int(PageId::BuyAndSell), nullptr, "股份"},
    {int(PageId::BatchBuy), nullptr, "股份"},
    {int(PageId::BatchSell), nullptr, "股份"},
    {int(PageId::HolderList), nullptr, "股东"},
    {int(PageId::EtfBasket), nullptr, "ETF篮子委托价量查询"},
    {int(PageId::PortfolioBasket), nullptr, "组合单委托价量查询"},
    {int(PageId::CustomPortfolio), nullptr, "自定义组合"},
    {int(PageId::PortfolioOrder), nullptr, "自定义组合委托价量"},
    {int(PageId::BookedFundSubscription), nullptr, "基金代码查询"},
    {int(PageId::FundSubscription), nullptr, "基金代码查询"},
    {int(PageId::FundPurchase), nullptr, "基金代码查询"},
    {int(PageId::BookedFundPurchase), nullptr, "基金代码查询"},
    {int(PageId::FundRedemption), nullptr, "基金份额查询"},
    {int(PageId::FundDividendMethod), nullptr, "基金份额查询"},
    {int(PageId::FundConversion), nullptr, "基金份额查询"},
    {int(PageId::BookedFundRedemption), nullptr, "基金份额查询"},
    {int(StructId::EtfBasketOrderDetails), "ETF委托明细查询"},
    {int(StructId::PortfolioHistoryDetails), "组合单历史明细查询"},
    {int(StructId::PortfolioOrderDetails), "组合单委托明细查询"},
    {int(StructId::PortfolioTradeDetails), "组合单成交明细查询"},
};

page_heading HeadingOf(PageId id)
{
    const auto* heading = std::ranges::find(kHeadings, FunctionOf(id), &page_heading::function);
    return heading == std::end(kHeadings) ? page_heading{} : *heading;
}

bool IsRestricted()
{
    return CurrentSession().security.IsRestricted();
}

bool DictionaryKnows(PageId query)
{
    const int function = FunctionOf(query);
    return function == kFundsAndPositionsFunction || CurrentSession().tradeDict.HasStruct(StructId(function));
}

} // namespace

CTradeView* CTradeMainDlg::CurrentPage() const
{
    return m_pages ? m_pages->Current() : nullptr;
}

void CTradeMainDlg::OpenPage(PageId id, const QString& title, const order_input& input)
{
    if (!m_workArea || OpenOutsidePage(id))
        return;
    const page_kind* kind = FindPageKind(id);
    if (!kind || !MayOpen(id, *kind))
        return;

    SoftKey_Close();
    const page_heading heading = HeadingOf(id);
    m_titleBar->SetText(heading.title ? heading.title : title);
    m_titleBar->SelectTab(heading.tab);
    m_listTitle = heading.listTitle ? heading.listTitle : m_titleBar->Text();
    m_folders->CurrentTree().Mark(id);
    m_pages->Open(id, *kind, input);
}

// What the host or a dialog shows, while the current page stays.
bool CTradeMainDlg::OpenOutsidePage(PageId id)
{
    if (id == PageId::StockPool)
        NotifyHost(HOST_SHOW_STOCK_POOL);
    else if (id == PageId::WarningOrders)
        NotifyHost(HOST_SHOW_WARN_ORDERS);
    else if (id == PageId::Notices && g_urgentNotice)
        ShowNotice(NoticeKind::Urgent, trade_notice(*g_urgentNotice), this);
    else if (id == PageId::Notices)
        TradeMessageBox("系统当前没有公告!");
    else if (IsWebPage(id) && !g_shellMode)
        OpenAddressInHost(WebPageAddress(id));
    else
        return false;
    return true;
}

bool CTradeMainDlg::MayOpen(PageId id, const page_kind& kind)
{
    if (IsQueryPage(id) && !DictionaryKnows(id)) {
        TradeMessageBox("数据字典不支持该功能!");
        return false;
    }
    if (IsWebPage(id))
        return CheckWebAddress(WebPageAddress(id));
    if (kind.riskNotice.isEmpty())
        return true;
    const QRect area(m_pages->mapToGlobal(QPoint()), m_pages->size());
    return AcceptRiskNotice(g_tradeHomeDir + kind.riskNotice, area, this) && m_workArea && !g_tradingLocked;
}

void CTradeMainDlg::SelectFolder(PageId startPage, FolderId folder, const QString& title)
{
    if (IsRestricted())
        return OpenSecurityServicePage();
    if (startPage == PageId::Blank)
        return;
    m_folders->ShowFolder(folder);
    // Once the window is there: the page may have a notice to show.
    QTimer::singleShot(0, m_workArea, [=, this] {
        if (m_workArea && !CurrentPage()) {
            OnFolderChosen(folder);
            OpenPage(startPage, title);
        }
    });
}

void CTradeMainDlg::OnFolderChosen(FolderId folder)
{
    if (g_tradeSettings.followFunctionGroup && !IsRestricted())
        m_folders->CurrentTree().OpenSelectedItem();
    if (folder == FolderId::Funds && CurrentSession().extras.state == ListState::NotLoaded)
        RequestAccountExtras(CurrentSession());
}

void CTradeMainDlg::OnPageChosen(PageId page, const QString& title)
{
    if (!IsRequestBusy() && (!IsRestricted() || page == PageId::SecurityService))
        OpenPage(page, title);
}

void CTradeMainDlg::OpenStockPage(PageId page, const QString& title)
{
    m_folders->ShowFolder(FolderId::Stocks);
    OpenPage(page, title);
}

void CTradeMainDlg::OpenSecurityServicePage()
{
    m_folders->ShowFolder(g_singleAccountOnly ? FolderId::Stocks : FolderId::Services);
    OpenPage(PageId::SecurityService, "安全管理");
}

void CTradeMainDlg::OnOrderTab(PageId page, const QString& title)
{
    if (!m_workArea || IsRestricted())
        return;
    if (IsRequestBusy())
        TradeMessageBox("系统正在处理尚未完成的请求...");
    else
        OpenStockPage(page, title);
}

bool CTradeMainDlg::RunQuickOrder(const quick_order& order)
{
    if (!m_workArea || !g_runQuickOrder)
        return false;
    if (CurrentPage() && CurrentPage()->Id() == kFundsAndPositionsPage)
        CurrentPage()->OnLeaving();

    const QPointer self(this);
    const bool confirmed = g_runQuickOrder(order, this);
    if (!self || !m_workArea)
        return confirmed;
    m_pages->TakeAnswers();
    // What the page asked meanwhile was answered to the pop-up.
    if (CurrentPage() && !CurrentPage()->IsReady() && !IsRequestBusy())
        EndRequest(*CurrentPage(), true);
    if (std::exchange(m_ordersToShow, false))
        OnOrderAccepted();
    return confirmed;
}

void CTradeMainDlg::OnOrderAccepted()
{
    if (!m_workArea || IsRestricted())
        return;
    if (g_answerTargetLocked) {
        m_ordersToShow = true;
        return;
    }
    g_tradingShown = true;
    NotifyHost(HOST_SHOW_TODAY_ORDERS);
    OpenStockPage(m_folders->QueryOf(int(StructId::TodayOrders)), "当日委托");
}
