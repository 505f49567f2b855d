#include "support/environment.h"
#include "support/prompt_script.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/workspace/access_gates.h"
#include "terminal/workspace/menus.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QMenu>

namespace {

struct FakeView : CTerminalView {
    using CommandTarget::Bind;
    std::vector<int> functions;

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam) override
    {
        if (message == UM_EXEC_FUNCTION)
            functions.push_back(int(wParam));
        return 1;
    }
};

class Workspace : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* type : {kGridView, kComView, kCom2View})
            g_viewRegistry.AddViewType(type, [] { return new FakeView; });
    }
    void TearDown() override
    {
        g_viewRegistry.RemoveAll();
        g_commands.Clear();
    }
    static FakeView& Show(const char* type) { return *static_cast<FakeView*>(ShowViewByType(type)); }
};

} // namespace

TEST_F(Workspace, NoPointerOutlivesItsView)
{
    FakeView& grid = Show(kGridView);
    FakeView& chart = Show(kComView);
    EXPECT_EQ(g_viewRegistry.PreviousView(), &grid);
    EXPECT_EQ(ShowViewByType("Unknown"), nullptr);

    delete &chart;
    EXPECT_EQ(g_viewRegistry.ActiveView(), nullptr);
    EXPECT_EQ(GetActiveViewStock(), kNoStock);
    delete &grid;
    EXPECT_EQ(g_viewRegistry.PreviousView(), nullptr);
}

TEST_F(Workspace, TheViewInFrontDecidesWhatACommandDoes)
{
    QString log;
    g_commands.Add({.id = CMD_EXPORT_DATA, .key = Qt::Key_F2, .functions = {{FunctionGroup::Frame, 920}}});
    g_commands.Add({.id = CMD_OPTIONS, .action = {[&] { log += "own "; }}});
    Show(kGridView).Bind(CMD_EXPORT_DATA, {[&] { log += "grid "; }});

    EXPECT_TRUE(g_commands.RunKey(Qt::Key_F2));
    EXPECT_TRUE(g_commands.Run(CMD_OPTIONS));
    Show(kComView).Bind(CMD_OPTIONS, {[&] { log += "greyed "; }, [] { return false; }});
    EXPECT_FALSE(g_commands.Run(CMD_OPTIONS));
    EXPECT_FALSE(g_commands.IsEnabled(CMD_EXPORT_DATA));
    EXPECT_TRUE(g_commands.RunFunction({FunctionGroup::Frame, 920}));
    EXPECT_FALSE(g_commands.RunFunction({FunctionGroup::Report, 920}));
    EXPECT_EQ(log, "grid own ");
}

TEST_F(Workspace, MenusShowOnlyWhatIsRegistered)
{
    bool on = true;
    g_commands.Add({.id = CMD_FULL_SCREEN,
                    .text = "全屏显示",
                    .key = Qt::Key_F11,
                    .action = {.run = [&] { on = !on; }, .checked = [&] { return on; }}});
    QMenu menu;
    FillMenu(menu, {CMD_TRADE, {"空", {CMD_PRINT, kMenuSeparator}}, MenuRange(CMD_FULL_SCREEN, 3)});

    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "全屏显示\tF11");
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    menu.actions()[0]->trigger();
    menu.clear();
    DeliverEvents();
    EXPECT_FALSE(on);

    FillMenu(menu, {{CMD_FULL_SCREEN, "整屏"}});
    EXPECT_EQ(menu.actions()[0]->text(), "整屏\tF11");
}

TEST_F(Workspace, APeriodGoesToTheLayoutInFrontAndOpensNoView)
{
    RunInAnalysisView(805);
    EXPECT_EQ(g_viewRegistry.GetCount(), 0);

    FakeView& layout = Show(kCom2View);
    RunInAnalysisView(805);
    RunInAnalysisView(kFunctionKLine);
    EXPECT_THAT(layout.functions, testing::ElementsAre(805));
    EXPECT_TRUE(IsActiveViewOfType(kComView));
}

TEST(AccessGates, AClosedGateLetsNobodyThroughUnchecked)
{
    EXPECT_TRUE(CheckTradeRight(9, 1));
    g_tradeRightGate = true;
    Answer("请先登录交易");
    EXPECT_FALSE(CheckTradeRight(0, 1));

    g_isTradeLoggedIn = [] { return true; };
    EXPECT_TRUE(CheckTradeRight(1, 1));
    Answer("您的权限不够");
    EXPECT_FALSE(CheckTradeRight(2, 1));
}
