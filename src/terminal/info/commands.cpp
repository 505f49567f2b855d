#include "terminal/info/commands.h"

#include "terminal/core/caches/info_categories.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/program_settings.h"
#include "terminal/core/settings/scheme_handover.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/grid/quotes/list_descriptor.h"
#include "terminal/info/adverts.h"
#include "terminal/info/assist_page.h"
#include "terminal/info/big_menu_view.h"
#include "terminal/info/cjzx_view.h"
#include "terminal/info/finance_records.h"
#include "terminal/info/hexolt_view.h"
#include "terminal/info/jbfx_view.h"
#include "terminal/info/news_view.h"
#include "terminal/info/share_reform_dlg.h"
#include "terminal/info/text_search.h"
#include "terminal/info/txt_view.h"
#include "terminal/info/web_view.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/login/login_state.h"
#include "terminal/workspace/assist_pages.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/launching.h"
#include "terminal/workspace/view_registry.h"

#include <QMenu>

namespace {

constexpr int kCompanyInfoFunction = 801;
constexpr int kFinancePageFunction = 802;
constexpr int kLastNewsFunction = 720;

} // namespace

void ShowNewsFunction(int code)
{
    if (CTerminalView* view = ShowViewByType(kNewsView))
        SendMsg(view, UM_EXEC_FUNCTION, code);
}

void ShowCompanyInfo(int type)
{
    const StockList list = GetActiveViewStockList();
    const bool fromGrid = g_viewRegistry.ActiveView() && g_viewRegistry.ActiveView()->TypeName() == kGridView;
    if (const stock_code_record* record = g_stockTable->GetRecord(GetActiveViewStock())) {
        g_infoStockCode = record->Code();
        g_infoStockMarket = record->market;
    }
    if (type == kFinancePage)
        SetCurrentInfoType(kFinancePage);
    else if (CurrentInfoType() == kFinancePage)
        SetCurrentInfoType(type);
    auto* view = qobject_cast<CTxtView*>(ShowViewByType(kTxtView));
    if (!view)
        return;
    view->SetStockList(list);
    if (const auto pages = GetGridListDescriptor(); pages && pages->sortedByServer && !pages->isDsMarket && fromGrid)
        view->SetSortedPages(*pages);
    view->ShowType(CurrentInfoType());
}

void ShowWebInfo(const QString& address)
{
    const stock_code_record* record = g_stockTable->GetRecord(GetActiveViewStock());
    if (record) {
        g_webStockCode = record->Code();
        g_webStockMarket = record->market;
    }
    ShowWebPage(ExpandStockUrl(address, record));
}

void ShowWebPage(const QString& address)
{
    g_webInfoUrl = address;
    if (CTerminalView* view = ShowViewByType(kWebView))
        SendMsg(view, UM_WEB_NAVIGATE);
}

void ShowBigMenu()
{
    if (CTerminalView* view = ShowViewByType(kBigMenuView))
        SendMsg(view, UM_MENU_HOME);
}

void ShowFundamentals()
{
    if (const stock_code_record* record = g_stockTable->GetRecord(GetActiveViewStock())) {
        g_jbfxStockCode = record->Code();
        g_jbfxStockMarket = record->market;
    }
    if (CTerminalView* view = ShowViewByType(kJbfxView))
        SendMsg(view, UM_JBFX_SHOW_STOCK);
}

namespace {

// The fundamental analysis, when the installation has it and its records are ready.
void RegisterFundamentals(CommandRegistry& commands)
{
    static CFinanceDataModule module;
    module.Release();
    g_financeData = nullptr;
    if (!g_connectConfig.hasJbfx)
        return;
    const finance_login login{.userName = g_sessionUser,
                              .homeDir = g_homeDir,
                              .userDir = g_userDir,
                              .connectConfigPath = ConnectConfigPath()};
    if (!module.Init(LoadPomvelModule(), login, GetTodayDate())) {
        ShowMessageBox("基本分析初始化失败!");
        return;
    }
    g_financeData = &module;
    g_viewRegistry.AddViewType(kJbfxView, [] { return new CJbfxView(*g_financeData); });
    commands.Add({.id = CMD_FUNDAMENTALS, .text = "基本分析", .action = {ShowFundamentals}});
}

constexpr int kCjzxFunction = 1101;
constexpr int kTitlesInMenu = 30;

// The financial-news view of the information host, with its titles and the recent searches.
void RegisterFinancialNews(CommandRegistry& commands)
{
    if (!g_connectConfig.info)
        return;
    g_viewRegistry.AddViewType(kCjzxView, [] { return new CCjzxView; });
    commands.Add({.id = CMD_CJZX,
                  .text = "财经资讯",
                  .functions = {{FunctionGroup::Frame, kCjzxFunction}},
                  .action = {[] { ShowCjzxFunction(kInfoStartFunction); }}});
    commands.Add({.id = CMD_CJZX_TITLES,
                  .text = "最新财经资讯",
                  .action = {{}, [] { return !g_cjzxTitles.empty(); }},
                  .fillMenu = [](QMenu& menu) {
                      for (int n = 0; n < std::min<int>(kTitlesInMenu, int(g_cjzxTitles.size())); ++n)
                          menu.addAction(g_cjzxTitles[size_t(n)].title.Text(),
                                         [n] { ShowCjzxFunction(kFirstCjzxTitle + n); });
                  }});
    commands.Add(
        {.id = CMD_RECENT_SEARCHES, .text = "最近检索", .action = {[] {
                                                            CRecentSearchDlg dialog(g_mainWindow);
                                                            if (dialog.exec() == QDialog::Accepted)
                                                                if (CTerminalView* view = ShowViewByType(kCjzxView))
                                                                    SendMsg(view, UM_FRAME_COMMAND,
                                                                            kInfoFunctionCommand, dialog.Result());
                                                        }}});
}

// The assist bar's pages as connect.cfg lists them. The trading page of an order module stays empty.
void RegisterAssistPages()
{
    for (const assist_page& page : g_connectConfig.assistPages) {
        const AssistKind kind = page.kind == AssistPageKind::Trading ? AssistKind::Blank : AssistKind(int(page.kind));
        g_assistPages.push_back({page.title, kind, [page] { return new CAssisWnd(page); }});
    }
}

} // namespace

void RegisterInfoCommands(CommandRegistry& commands)
{
    RegisterFinancialNews(commands);
    RegisterAssistPages();
    LoadAdvertButtons();
    LoadPopupAds();
    QObject::connect(&FrameEvents::Instance(), &FrameEvents::Opened, [](QWidget* frame) { ShowAdvertsOn(frame); });
    g_viewRegistry.AddViewType(kTxtView, [] { return new CTxtView; });

    commands.Add({.id = CMD_COMPANY_INFO,
                  .text = "个股资料",
                  .icon = "company_info",
                  .functions = {{FunctionGroup::CompanyInfo, kCompanyInfoFunction}},
                  .action = {[] { ShowCompanyInfo(0); }}});
    commands.Add({.id = CMD_CAPITAL_CHANGES,
                  .text = "权息资料",
                  .functions = {{FunctionGroup::CompanyInfo, kFinancePageFunction}},
                  .action = {[] { ShowCompanyInfo(kFinancePage); }}});
    for (int type = 0; type < int(g_companyInfoSources.size()); ++type)
        commands.Add({.id = CMD_FIRST_INFO_SOURCE + type, .text = QString("个股资料%1").arg(type + 1)});

    g_viewRegistry.AddViewType(kNewsView, [] { return new CNewsView; });
    commands.AddFunctions(FunctionGroup::News, [](int code) {
        if (code < kFirstNewsFunction || code > kLastNewsFunction)
            return false;
        ShowNewsFunction(code);
        return true;
    });
    commands.Add({.id = CMD_NEWS_MENU, .text = "公告消息", .fillMenu = [](QMenu& menu) {
                      const std::vector<info_menu_entry> categories = GetInfoCategories();
                      for (int n = 0; n < int(categories.size()); ++n)
                          menu.addAction(categories[size_t(n)].caption,
                                         [n] { ShowNewsFunction(kFirstNewsFunction + n); });
                      const int harbour = kFirstNewsFunction + int(categories.size());
                      menu.addAction("信息港资讯", [harbour] { ShowNewsFunction(harbour); });
                  }});

    RegisterFundamentals(commands);

    g_viewRegistry.AddViewType(kBigMenuView, [] { return new CBigMenuView; });
    g_viewRegistry.AddViewType(kHexoltView, [] { return new CHexoltView; });
    g_hexoltSchemeEntry = HEXOLT_Scheme;
    commands.AddFunctions(FunctionGroup::StarChart, [](int function) {
        if (function != kDistributionFunction)
            return false;
        ShowAdvancedQuotes(function);
        return true;
    });

    g_viewRegistry.AddViewType(kWebView, [] { return new CIEBrowserView; });
    if (const QString address = g_connectConfig.webInfoUrl; g_connectConfig.hasWebInfo && !address.isEmpty())
        commands.Add({.id = CMD_WEB_INFO, .text = "网站资讯", .action = {[address] { ShowWebInfo(address); }}});
    commands.Add(
        {.id = CMD_SHARE_REFORM,
         .text = "股改收益分析",
         .action = {ShowShareReform, [] { return !g_connectConfig.littleFluxVersion && CanShowShareReform(); }}});

    // The web view binds these.
    const std::pair<int, const char*> webCommands[] = {
        {CMD_WEB_BACK, "后退"}, {CMD_WEB_FORWARD, "前进"}, {CMD_WEB_STOP, "停止"}, {CMD_WEB_REFRESH, "刷新"}};
    for (const auto& [id, text] : webCommands)
        commands.Add({.id = id, .text = text});

    // The text views bind these.
    const std::pair<int, const char*> textCommands[] = {
        {CMD_SELECT_ALL_TEXT, "全选"}, {CMD_COPY_TEXT, "复制"},          {CMD_ADD_TO_MEMO, "加入系统备忘录"},
        {CMD_TEXT_SEARCH, "资料检索"}, {CMD_SEARCH_RESULTS, "检索结果"}, {CMD_FULL_WINDOW_TEXT, "全窗口显示"},
    };
    for (const auto& [id, text] : textCommands)
        commands.Add({.id = id, .text = text});
}
