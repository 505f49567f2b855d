#include "trading/orders/quote_panel.h"

#include <QLabel>

#include <gmock/gmock.h>

namespace {

// The notice of an old quote tells its age in the largest units that are whole.
TEST(QuotePanel, TheNoticeOfAnOldQuoteTellsItsAge)
{
    const std::pair<int, const char*> cases[] = {
        {0, "0秒"},         {45, "45秒"},    {60, "1分钟"},       {192, "3分12秒"},
        {3599, "59分59秒"}, {3600, "1小时"}, {4800, "1小时20分"}, {7259, "2小时"},
    };
    COrderQuotePanel panel;
    const auto* notice = panel.findChild<QLabel*>("quoteOutdated");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isHidden());
    for (const auto& [seconds, age] : cases) {
        panel.ShowOutdated(std::chrono::seconds(seconds) + std::chrono::milliseconds(999));
        EXPECT_EQ(notice->text(), QString("行情未能刷新\n显示的是%1前的行情").arg(age)) << seconds;
        EXPECT_FALSE(notice->isHidden());
    }
    panel.ApplyOrderQuote({}, {});
    EXPECT_TRUE(notice->isHidden());
}

} // namespace
