// Where the terminal's frame stands when it is not maximised.
#include "terminal/app/main_frame.h"

#include <gtest/gtest.h>

// 853 x 480 is a 1280 x 720 screen at scale 1.5, 640 x 360 at scale 2; the second has a panel along its top.
TEST(FrameGeometry, TheFrameKeepsItsSizeWhereTheScreenHasRoomAndTakesTheFreeAreaWhereNot)
{
    const struct {
        QRect available;
        QRect frame;
    } cases[] = {
        {{0, 0, 1920, 1040}, {320, 160, 1280, 720}},   {{0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {{0, 0, 853, 480}, {0, 0, 853, 480}},          {{0, 24, 640, 336}, {0, 24, 640, 336}},
        {{1920, 0, 1024, 768}, {1920, 24, 1024, 720}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitFrameGeometry({1280, 720}, c.available), c.frame) << c.available.width();
}
