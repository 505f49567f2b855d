#include "terminal/tools/online_popularity.h"

#include <gtest/gtest.h>

TEST(OnlinePopularity, TheStatusGivesTheTimeOfTheCountOrThatThereWasTooLittle)
{
    online_popularity popularity{.usersNow = 12, .usersToday = 345, .secondOfDay = 10 * 3600 + 20 * 60 + 30};
    EXPECT_EQ(PopularityStatusText(popularity), "数据不够,人气统计失败.");
    EXPECT_EQ(PopularityInfoText(popularity), "主站名:无 当前在线人数:12 今日总在线数:345");
    popularity.neglectedLong = {{3, 7}};
    popularity.serverName = "主站";
    EXPECT_EQ(PopularityStatusText(popularity), "就绪.统计时间:10:20:30");
    EXPECT_EQ(PopularityInfoText(popularity), "主站名:主站 当前在线人数:12 今日总在线数:345");
    EXPECT_EQ(&PopularityList(popularity, PopularityTab::NeglectedLong), &popularity.neglectedLong);
    EXPECT_TRUE(PopularityList(popularity, PopularityTab::Explanation).empty());
}

TEST(OnlinePopularity, SharesAreOfTheListsTotalWhichIsAtLeastOne)
{
    struct Case {
        std::vector<uint32_t> values;
        std::vector<double> shares;
    };
    const Case cases[] = {
        {{3, 1}, {75, 25}},
        {{0, 0}, {0, 0}},
        {{}, {}},
        {{4000000000U, 4000000000U}, {50, 50}}, // no overflow of the sum
    };
    for (const Case& test : cases) {
        std::vector<popularity_entry> list;
        for (const uint32_t value : test.values)
            list.push_back({0, value});
        EXPECT_EQ(PopularityShares(list), test.shares) << test.values.size();
    }
}
