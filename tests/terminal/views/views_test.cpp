// The two hosts, over units that only record what is done to them.

#include "platform/files.h"
#include "support/prompt_script.h"
#include "support/terminal/online.h"
#include "support/ui.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/settings/custom_layouts.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/views/com_view.h"
#include "terminal/views/com_view2.h"
#include "terminal/views/commands.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTest>

using enum UnitType;
using testing::ElementsAre;

namespace {

struct ProbeUnit : CUnit {
    using CUnit::CUnit;
    int answers = 0;
    int pushes = 0;
    int period = 0;
    StockIndex selected = kNoStock; // a list's chosen row, when set

    StockIndex SelectedStock() const override { return selected == kNoStock ? CUnit::SelectedStock() : selected; }
    void OnSubjectChanged() override { answers = 0; }
    void RequestData() override
    {
        StampRequest(1);
        g_quoteProtocol->RequestQuote(Record());
    }
    void OnAnswer(int) override { ++answers; }
    void OnStockPushed(StockIndex) override { ++pushes; }
    void Draw(Canvas&) override {}
    void LoadOptions(const Profile& file, const QString& section) override { period = file.Int(section, "FXPeriod"); }
    void SaveOptions(Profile& file, const QString& section) const override { file.SetInt(section, "FXPeriod", period); }
};

// The ten levels and the order queue under them, with the heights that they ask for.
struct DeepProbeUnit : ProbeUnit {
    using ProbeUnit::ProbeUnit;
    static constexpr int kPanelHeight = 402, kQueueHeight = 108;
    QSize sizeHint() const override { return {0, Type() == HQ10_UNIT ? kPanelHeight : 0}; }
    QSize minimumSizeHint() const override { return {0, Type() == QUEUE_UNIT ? kQueueHeight : 0}; }
};

class Views : public OnlineTest {
protected:
    Views()
    {
        for (const UnitType type : {ZST_UNIT, FXT_UNIT, HQ_UNIT, TICK_UNIT, CB_UNIT, HQGRID_UNIT})
            RegisterUnitType<ProbeUnit>(type, UnitTypeName(type));
        RegisterViewCommands(g_commands);
    }
    ~Views() override
    {
        g_viewRegistry.RemoveAll();
        g_commands.Clear();
    }

    static CUnitView& Front() { return *static_cast<CUnitView*>(g_viewRegistry.ActiveView()); }
    static ProbeUnit& Unit(int slot) { return *static_cast<ProbeUnit*>(Front().Units().At(slot)); }
    static std::vector<UnitType> Types()
    {
        std::vector<UnitType> types;
        for (const CUnit* unit : Front().Units().Units())
            types.push_back(unit->Type());
        return types;
    }
    static void ShowFront()
    {
        ShowAndActivate(Front());
        Front().resize(1200, 700); // larger than the screen, as a user may make it once it shows
        Front().setFocus();
    }
};

} // namespace

TEST_F(Views, PagingDropsTheAnswersForStocksAlreadyLeft)
{
    const StockList list{Index("600000"), Index("000001", MARKET_SZ), Index("600839")};
    ShowStockListInAnalysisView(list[0], list);
    ShowFront();
    for (int i = 0; i < 5; ++i)
        Press(Qt::Key_PageDown);

    EXPECT_EQ(GetActiveViewStock(), list[2]);
    ASSERT_TRUE(Eventually([] { return Unit(2).answers > 0; }));
    EXPECT_EQ(Unit(0).answers, 1);

    Front().RefreshQuotes();
    EXPECT_TRUE(Eventually([] { return Unit(0).pushes > 0; }));
}

TEST_F(Views, PagesComeAndGoAndTheChartKeepsItsPeriod)
{
    ShowInAnalysisView(Index("600000"), kFunctionKLine);
    ShowFront();
    Unit(0).period = 5;
    g_commands.Run(CMD_FIRST_SIDE_TAB + 7);
    EXPECT_THAT(Types(), ElementsAre(FXT_UNIT, CB_UNIT));

    g_commands.RunKey(Qt::Key_F5);
    EXPECT_THAT(Types(), ElementsAre(ZST_UNIT, HQ_UNIT, TICK_UNIT));
    g_commands.Run(CMD_SHOW_TICKS);
    EXPECT_THAT(Types(), ElementsAre(TICK_UNIT));
    Press(Qt::Key_Escape);
    g_commands.Run(CMD_TOGGLE_SIDE_COLUMN);
    EXPECT_THAT(Types(), ElementsAre(ZST_UNIT));
    EXPECT_EQ(Unit(0).size(), Front().size());

    g_commands.RunKey(Qt::Key_F5);
    EXPECT_EQ(Unit(0).period, 5);
    g_commands.RunKey(Qt::Key_F4);
    EXPECT_EQ(GetActiveViewStock(), Index("399001", MARKET_SZ));
}

// Under the ten levels the order queue has the height at which it shows its first rows, as long as that leaves the
// levels half of the column; a list that asks for less has the column's last 60 pixels.
TEST_F(Views, TheListUnderTheTenLevelsHasTheHeightThatItNeeds)
{
    for (const UnitType type : {LOWHQ_UNIT, HQ10_UNIT, QUEUE_UNIT, TICK2_UNIT})
        RegisterUnitType<DeepProbeUnit>(type, UnitTypeName(type));
    const QScopedValueRollback deep(g_deepQuoteGranted, true);
    ShowInAnalysisView(Index("600000"), kFunctionKLine);
    ShowFront();
    g_commands.Run(CMD_DEEP_QUOTES);
    ASSERT_THAT(Types(), testing::Contains(QUEUE_UNIT));
    struct Case {
        int viewHeight, panel, list;
    };
    const int tabHeight = Front().findChild<QWidget*>("deepTabs")->sizeHint().height();
    const auto column = [&](int viewHeight) { return viewHeight - tabHeight; };
    const Case cases[] = {
        {700, DeepProbeUnit::kPanelHeight, column(700) - DeepProbeUnit::kPanelHeight},
        {380, column(380) - DeepProbeUnit::kQueueHeight, DeepProbeUnit::kQueueHeight},
        {160, column(160) - column(160) / 2, column(160) / 2},
        {100, column(100) - 60, 60},
    };
    for (const auto& [viewHeight, panel, list] : cases) {
        Front().resize(1200, viewHeight);
        DeliverEvents();
        EXPECT_EQ(Unit(3).height(), panel) << viewHeight;
        EXPECT_EQ(Unit(4).height(), list) << viewHeight;
    }
    auto& tabs = *Front().findChild<QWidget*>("deepTabs"); // its second tab, 逐笔, has a list that needs no more
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(tabs.width() * 3 / 12, tabs.height() / 2));
    Front().resize(1200, 380);
    DeliverEvents();
    EXPECT_EQ(Types().back(), TICK2_UNIT);
    EXPECT_EQ(Unit(4).height(), 60);
}

TEST_F(Views, OneOfSeveralChartsOpensOnEnter)
{
    const StockList list{Index("600000"), Index("600839")};
    ShowStockListInAnalysisView(list[0], list);
    ShowFront();
    g_commands.Run(CMD_MULTI_STOCK);
    EXPECT_THAT(Types(), ElementsAre(FXT_UNIT, FXT_UNIT));

    Press(Qt::Key_Right);
    Press(Qt::Key_Return);
    EXPECT_THAT(Types(), ElementsAre(FXT_UNIT, HQ_UNIT, TICK_UNIT));
    EXPECT_EQ(Unit(0).Stock(), list[1]);
}

TEST_F(Views, ADesignedLayoutComesBackAndFollowsItsList)
{
    g_commands.Run(CMD_NEW_LAYOUT);
    ShowFront();
    auto& view = static_cast<CComView2&>(Front());
    view.SetCellUnit(0, HQGRID_UNIT);
    view.SplitCell(0, Qt::Horizontal);
    view.SplitCell(1, Qt::Vertical);
    view.SetCellUnit(2, FXT_UNIT);
    view.RemoveCell(1);
    Unit(2).period = 6;
    QTest::mousePress(&view, Qt::LeftButton, {}, view.Geometry().dividers[0].area.center());
    QTest::mouseMove(&view, {300, 100});
    QTest::mouseRelease(&view, Qt::LeftButton, {}, {300, 100});

    Answer("是否保存", Button::Cancel);
    ShowCustomLayout(0);
    ASSERT_TRUE(view.SaveAs("我的版面"));
    ShowCustomLayout(0);
    ShowCustomLayout(FindCustomLayout("我的版面").value());
    ASSERT_THAT(Types(), ElementsAre(HQGRID_UNIT, FXT_UNIT));
    EXPECT_EQ(Unit(0).width(), 300);
    EXPECT_EQ(Unit(2).period, 6);

    Unit(0).selected = Index("600000");
    emit Unit(0).StockSelected(Index("600000"));
    DeliverEvents();
    EXPECT_EQ(Unit(2).Stock(), Index("600000"));
    // A typed code is what every pane shows, and so what the analysis commands open, whatever the list's row.
    view.ShowStock(Index("600839"));
    view.Units().SetActiveUnit(&Unit(0));
    EXPECT_EQ(GetActiveViewStock(), Index("600839"));

    const WhenShown askName("保存版面", [](QWidget&) {
        // A name stops at 37 GBK bytes as it is typed.
        Type("line", "一二三四五六七八九十一二三四五六七八九十");
        EXPECT_EQ(Get<QLineEdit>("line").text(), "一二三四五六七八九十一二三四五六七八");
        Type("line", "  第二版面 ");
        ClickButton("确定");
    });
    g_commands.Run(CMD_SAVE_LAYOUT_AS);
    EXPECT_TRUE(FindCustomLayout("第二版面"));
    EXPECT_TRUE(view.windowTitle().endsWith("第二版面"));
}

TEST_F(Views, ADamagedLayoutLoadsWhatItCanAndKeepsUnknownUnits)
{
    SaveLines(CustomLayoutPath("BAD"),
              {"[DEAFULTGP]", "Name=坏", "Root=A", "[A]", "Share=-7", "First=B", "Second=STEP1", "[B]", "First=A",
               "Second=STEP0", "[STEP0]", "UnitType=CDP_UNIT", "[STEP1]", "UnitType=HQ_UNIT"});
    LoadCustomLayouts();
    ShowCustomLayout(FindCustomLayout("坏").value());
    EXPECT_THAT(Types(), ElementsAre(HQ_UNIT));

    g_commands.Run(CMD_SAVE_LAYOUT);
    EXPECT_EQ(Profile(CustomLayoutPath("BAD")).Text("STEP0", "UnitType"), "CDP_UNIT");
}
