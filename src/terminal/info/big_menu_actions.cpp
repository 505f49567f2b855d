#include "terminal/info/big_menu_actions.h"

#include "terminal/core/caches/info_categories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/formula/indicator_titles.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/views/com_view.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <variant>

namespace {

constexpr char kNotNow[] = "当前不能使用此功能!";
constexpr int kCombinedRanking = 228;
constexpr int kFirstRankingCategory = 1900;
constexpr int kFirstMultiStockCategory = 1200;
constexpr int kExitValue = 4001;
constexpr int kFirstIndicatorValue = 3401;
constexpr int kLastIndicatorValue = 3422;

struct RunCommand {
    int id;
    bool posted = false;
};
struct ShowRanking {
    int category;
};
struct ShowSeveral {
    int category;
};
struct ShowInformation {
    int position; // on the information page
};
struct CloseTerminal {};
using menu_target =
    std::variant<std::monostate, RunCommand, FunctionCode, ShowRanking, ShowSeveral, ShowInformation, CloseTerminal>;

// Value and command.
constexpr std::pair<int, int> kCommands[] = {
    {3007, 33563}, {4010, 33084}, {4011, 33085}, {4012, 33086}, {4013, 33087}, {4000, 33029}, {4002, 33308},
    {4102, 33061}, {4106, 32160}, {4107, 33031}, {4108, 33032}, {4109, 33033}, {4110, 33034}, {4113, 33030},
    {4114, 33114}, {4115, 33175}, {4116, 9100},  {4117, 9002},  {4118, 33082}, {4119, 33083}, {4121, 33000},
    {4122, 33093}, {4123, 33618}, {4124, 33619}, {4200, 9102},  {4201, 32958}, {4202, 624},   {4203, 33252},
    {4204, 32979}, {4205, 33296}, {4206, 9272},  {4207, 33297}, {4208, 33298}, {4209, 33305}, {4210, 33306},
    {4211, 9281},  {4212, 540},   {4213, 9282},  {4214, 32976}, {4215, 57667}};
constexpr int kPostedCommand = 33297; // connecting takes its own dialog

// The functions of the analysis view that follow a period chosen on the period page, by KLINE_PERIOD code.
constexpr int kPeriodFunctions[] = {802, 803, 804, 805, 807, 808, 809, 801, 806, 810, 811, 812};

menu_target TargetOf(int value)
{
    using enum FunctionGroup;
    if (value >= 201 && value <= 219)
        return FunctionCode{Analysis, value - 100};
    if (value >= kFirstIndicatorValue && value <= kLastIndicatorValue)
        return FunctionCode{Analysis, value - 3100};
    if (value >= 500 && value <= 517)
        return FunctionCode{QuoteList, value - 499};
    if ((value >= 3000 && value <= 3006) || value == 3008)
        return FunctionCode{Analysis, value - 2499};
    if (value >= kFirstMultiStockCategory && value <= kFirstMultiStockCategory + kCategoryCodesWith8)
        return ShowSeveral{value - kFirstMultiStockCategory};
    if (value >= kFirstRankingCategory && value <= kFirstRankingCategory + kCategoryBonds)
        return ShowRanking{value - kFirstRankingCategory};
    if (value >= kMenuFirstInfoItem && value < kMenuFirstInfoItem + kMaxInfoMenuRows)
        return ShowInformation{value - kMenuFirstInfoItem};
    if (value == kExitValue)
        return CloseTerminal{};
    if (value == 4101)
        return FunctionCode{Report, 400};
    for (const auto& [item, id] : kCommands)
        if (value == item)
            return RunCommand{id, id == kPostedCommand};
    return {};
}

bool HasCommand(int id)
{
    const Command* command = g_commands.Find(id);
    return command && command->action.run;
}

bool Offers(const FunctionCode& function)
{
    switch (function.group) {
    case FunctionGroup::Analysis: return g_viewRegistry.HasViewType(kComView) && CComView::HasFunction(function.code);
    case FunctionGroup::QuoteList: return g_viewRegistry.HasViewType(kGridView);
    default: return g_commands.Find(function) != nullptr;
    }
}

// The extra that stands at that position of the information page, or 0 for a category.
int ExtraAt(int position, const menu_offer& offer)
{
    const int extra = position - int(offer.categories.size());
    return extra >= 0 && extra < int(offer.extras.size()) ? offer.extras[size_t(extra)] : 0;
}

void Run(const RunCommand& command)
{
    if (command.posted)
        g_commands.Post(command.id);
    else if (!g_commands.Run(command.id))
        ShowMessageBox(kNotNow, PromptIcon::Information);
}

void ShowRankingOf(int category)
{
    if (g_menuRankingKind == kCombinedRanking)
        g_commands.RunFunction({FunctionGroup::Frame, category + 81});
    else
        SendToView(kGridView, UM_GRID_SHOW_RANKING, g_menuRankingKind, category);
}

void ShowCharts(const StockList& stocks)
{
    if (stocks.empty()) {
        ShowMessageBox("没有可以显示的股票!", PromptIcon::Information);
        return;
    }
    ShowInAnalysisView(stocks.front(), kFunctionOpenOnly, stocks);
    if (auto* view = qobject_cast<CComView*>(g_viewRegistry.ActiveView()))
        view->ShowSeveral(stocks.front());
}

void ShowInformationAt(int position, const menu_offer& offer)
{
    if (const int extra = ExtraAt(position, offer))
        Run(RunCommand{extra});
    else if (position < int(offer.categories.size()))
        g_commands.RunFunction({FunctionGroup::News, 701 + position});
}

} // namespace

menu_offer CurrentMenuOffer()
{
    menu_offer offer{.runs = MenuValueRuns,
                     .sectorsInList = g_viewRegistry.HasViewType(kGridView),
                     .sectorsAsCharts = g_viewRegistry.HasViewType(kComView)};
    offer.indicators = DescribeOftenUsedIndicators();
    for (const info_menu_entry& category : GetInfoCategories())
        offer.categories << category.caption;
    const bool extrasOn[] = {g_connectConfig.info, g_connectConfig.hasWebInfo && !g_connectConfig.webInfoUrl.isEmpty(),
                             g_settings.externInfo != 0};
    const int extras[] = {kMenuFinanceTree, kMenuWebsite, kMenuExternal};
    for (int i = 0; i < 3; ++i)
        if (extrasOn[i] && HasCommand(extras[i]))
            offer.extras.push_back(extras[i]);
    return offer;
}

bool MenuValueRuns(int value)
{
    const menu_target target = TargetOf(value);
    if (const auto* command = std::get_if<RunCommand>(&target))
        return HasCommand(command->id);
    if (const auto* function = std::get_if<FunctionCode>(&target))
        return Offers(*function);
    if (std::holds_alternative<ShowRanking>(target))
        return g_viewRegistry.HasViewType(kGridView);
    if (std::holds_alternative<ShowSeveral>(target))
        return g_viewRegistry.HasViewType(kComView);
    // The information page counts its own rows.
    return std::holds_alternative<ShowInformation>(target) || std::holds_alternative<CloseTerminal>(target);
}

void RunMenuValue(int value, const menu_offer& offer)
{
    const menu_target target = TargetOf(value);
    if (const auto* command = std::get_if<RunCommand>(&target)) {
        Run(*command);
    } else if (const auto* function = std::get_if<FunctionCode>(&target)) {
        g_commands.RunFunction(*function);
        // An indicator shows in the period chosen before it.
        if (value >= kFirstIndicatorValue && value <= kLastIndicatorValue && g_menuPeriod >= 0 &&
            g_menuPeriod < int(std::size(kPeriodFunctions)))
            g_commands.RunFunction({FunctionGroup::Analysis, kPeriodFunctions[g_menuPeriod]});
    } else if (const auto* ranking = std::get_if<ShowRanking>(&target)) {
        ShowRankingOf(ranking->category);
    } else if (const auto* several = std::get_if<ShowSeveral>(&target)) {
        g_multiStockCategory = several->category;
        g_multiStockSector = -1;
        ShowCharts(GetCategoryStocks(several->category));
    } else if (const auto* information = std::get_if<ShowInformation>(&target)) {
        ShowInformationAt(information->position, offer);
    } else if (std::holds_alternative<CloseTerminal>(target)) {
        if (g_mainWindow)
            QMetaObject::invokeMethod(g_mainWindow, &QWidget::close, Qt::QueuedConnection);
    }
}

void ShowMenuSector(int range, bool asCharts)
{
    if (!asCharts)
        return ShowSectorInQuoteList(range);
    g_multiStockCategory = -1;
    g_multiStockSector = range;
    ShowCharts(GetRangeStocks(range));
}
