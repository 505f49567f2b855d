// The status bar's panes.
#include "terminal/app/status/status_pane.h"

#include <gtest/gtest.h>

namespace {

QStringList Texts(const ColoredLine& line)
{
    QStringList texts;
    for (const ColoredWord& word : line)
        texts << word.text;
    return texts;
}

} // namespace

// A narrow pane drops a figure's decoration before the figure, and never shows a figure cut to an ellipsis.
TEST(StatusPane, ANarrowPaneKeepsWholeFiguresAndDropsTheirDecorationFirst)
{
    const ColoredWord amount = AmountWord(2.946e9F);
    ASSERT_EQ(amount.text, "29.46亿");
    const ColoredLine line = {{"上证", {}}, {"3189.87", {}}, {"+0.42%", {}, "+0.42"}, amount};
    const auto width = [](const QStringList& texts) {
        ColoredLine words;
        for (const QString& text : texts)
            words.push_back({text, {}});
        return WidthOfLine(words);
    };
    const struct {
        QStringList shown;
    } cases[] = {
        {{"上证", "3189.87", "+0.42%", "29.46亿"}},
        {{"上证", "3189.87", "+0.42%", "29亿"}},
        {{"上证", "3189.87", "+0.42", "29亿"}},
        {{"上证", "3189.87", "+0.42"}},
        {{"上证"}},
    };
    for (const auto& [shown] : cases)
        EXPECT_EQ(Texts(FitLine(line, width(shown))), shown) << width(shown);
    EXPECT_EQ(Texts(FitLine(line, 1)), QStringList{"上证"}) << "one word shows its beginning, as a notice does";
    EXPECT_EQ(AmountWord(5e7F).compact, "") << "in 万 it has no decimals to drop";
}
