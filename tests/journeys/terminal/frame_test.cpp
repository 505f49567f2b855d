#include "journeys/terminal/journey.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/settings/user_settings.h"

namespace {

using FrameJourney = TerminalJourney;

TEST_F(FrameJourney, AsksBeforeItCloses)
{
    EXPECT_TRUE(g_isOnline);
    Answer("您确定退出本系统吗？", Button::Cancel);
    ChooseMenu("退出");
    EXPECT_TRUE(Frame().isVisible());

    Answer("您确定退出本系统吗？", Button::Ok);
    ChooseMenu("退出");
    EXPECT_FALSE(Frame().isVisible());
}

TEST_F(FrameJourney, SecondStartInTheDirectoryOpensNothing)
{
    Answer("已经在运行");
    CTerminalApp second;
    EXPECT_FALSE(second.InitInstance({"connect"}));
    EXPECT_EQ(second.MainFrame(), nullptr);
}

TEST_F(FrameJourney, TypedFunctionThatNobodySuppliesGivesANotice)
{
    TypeKeys("pfyx");
    ASSERT_TRUE(FindWindow("键盘精灵"));
    Screenshot(*FindWindow("键盘精灵"), "spirit");
    Press(Qt::Key_Escape);

    Answer("不提供此功能");
    Enter(".921");
}

TEST_F(FrameJourney, BarsStayAsTheyWereLeft)
{
    Screenshot(Frame(), "frame");
    ChooseMenu("工具栏");
    Restart();
    EXPECT_FALSE(FindWidget("toolBar"));
}

} // namespace
