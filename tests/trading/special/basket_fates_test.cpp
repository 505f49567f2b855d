// What a basket's page says of a batch that was not confirmed.

#include "trading/special/basket_order_view.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

using enum LineFate;

std::string Text(std::vector<basket_line_fate> lines, bool etf = false)
{
    return BasketFailureText(lines, etf).toStdString();
}

TEST(BasketFates, ABatchIsCancelledOnlyWhenEveryLineThatWentOutWasAnswered)
{
    const basket_line_fate accepted{"600000", Accepted}, refused{"600036", Refused, "委托数量必须是100的整数倍"},
        unanswered{"600019", Unanswered}, unsent{"000001", Unsent};
    const struct {
        std::vector<basket_line_fate> lines;
        bool etf;
        const char* first;
    } cases[] = {
        {{accepted, refused, unsent}, false, "委托失败,该批组合操作被取消!"},
        {{unsent, unsent}, false, "委托失败,该批组合操作被取消!"},
        {{accepted, unanswered, unsent}, false, "该批组合委托没有全部收到应答,结果未知!"},
        {{unanswered}, false, "该批组合委托没有全部收到应答,结果未知!"},
        {{refused, refused}, true, "发送委托请求全部失败!"},
        {{accepted, refused}, true, "委托失败,该批组合操作被取消!"},
        {{refused, unsent}, true, "委托失败,该批组合操作被取消!"},
        {{refused, unanswered}, true, "该批组合委托没有全部收到应答,结果未知!"},
    };
    for (const auto& each : cases) {
        const std::string text = Text(each.lines, each.etf);
        SCOPED_TRACE(text);
        EXPECT_THAT(text, StartsWith(each.first));
        const bool unknown = std::string(each.first).find("未知") != std::string::npos;
        EXPECT_EQ(text.find("请先查询当日委托") != std::string::npos, unknown);
    }
}

TEST(BasketFates, EachLineIsNamedByItsFateAndARefusedOneByTheCentresReason)
{
    const std::string text = Text({{"600000", Accepted},
                                   {"600036", Accepted},
                                   {"600019", Refused, "委托数量必须是100的整数倍"},
                                   {"000001", Unanswered},
                                   {"000002", Unsent}});
    EXPECT_THAT(text, HasSubstr("\r\n已受理: 600000 600036\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n被拒绝: 600019 委托数量必须是100的整数倍\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n没有应答: 000001\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n未发送: 000002\r\n"));
    EXPECT_THAT(Text({{"600000", Accepted}, {"600036", Refused, "不行"}}), Not(HasSubstr("未发送")));
}

} // namespace
