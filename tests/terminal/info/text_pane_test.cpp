#include "terminal/info/text_pane.h"

#include "platform/files.h"
#include "support/terminal/securities.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/settings/color_scheme.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScopedValueRollback>

using namespace testing;

TEST(TextLinks, OnlyWebAddressesReachTheBrowser)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com/a", true},   {"HTTPS://example.com", true},         {"www.example.com", true},
        {"file:///etc/passwd", false},    {"ftp://example.com/x", false},        {"javascript:alert(1)", false},
        {"C:\\Windows\\calc.exe", false}, {"mailto:someone@example.com", false}, {"http://", false},
    };
    for (const auto& [link, opened] : cases)
        EXPECT_EQ(OnRichEditLink(link), opened) << link;
    ASSERT_EQ(DesktopRequests().size(), 3U);
    for (const DesktopRequest& request : DesktopRequests())
        EXPECT_EQ(request.kind, DesktopRequest::Browse);
    EXPECT_EQ(DesktopRequests()[2].target, "http://www.example.com");

    // What the pane says of one that it did not open.
    EXPECT_EQ(RefusedLinkText("file:///etc/passwd"),
              "没有打开 file:///etc/passwd:文字中的链接只能在浏览器中打开 http 或 https 网址.");
    EXPECT_EQ(RefusedLinkText("www.example.com"), "没有打开 www.example.com:系统没有可用的浏览器.");
}

TEST(TextLinks, AddressesAreFoundWithoutTheirClosingPunctuation)
{
    const QString text = "见 http://a.example.com/x?y=1. 或 file:///tmp/a,以及 www.b.example.cn)";
    const std::vector<text_link> links = FindLinks(text);
    ASSERT_EQ(links.size(), 3U);
    EXPECT_EQ(text.mid(links[0].start, links[0].length), "http://a.example.com/x?y=1");
    EXPECT_EQ(text.mid(links[1].start, links[1].length), "file:///tmp/a");
    EXPECT_EQ(text.mid(links[2].start, links[2].length), "www.b.example.cn");
}

using TextPane = SecuritiesTest;

TEST_F(TextPane, KeywordsTurnRedAndTheCaretGoesToTheFirst)
{
    CTextPane pane;
    pane.ShowText("甲乙丙 甲 丁乙", {"乙", "丁"});
    EXPECT_EQ(pane.textCursor().position(), 1);
    const auto colourAt = [&](int position) {
        QTextCursor cursor(pane.document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color();
    };
    EXPECT_EQ(colourAt(1), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(6), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(7), QColor(255, 0, 0));
    EXPECT_NE(colourAt(0), QColor(255, 0, 0));
    EXPECT_NE(colourAt(4), QColor(255, 0, 0));
}

// In every built-in scheme a link reads on the background and stands apart from the text, also one shown before the
// scheme changed; a keyword within a link keeps its red.
TEST_F(TextPane, LinksReadInEveryScheme)
{
    const QScopedValueRollback colors(g_activeColors);
    CTextPane pane;
    pane.ShowText("详见 http://www.example.com/a 与 www.example.cn", {"example.cn"});
    const auto colourAt = [&](int position) {
        QTextCursor cursor(pane.document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color();
    };
    for (const BuiltinScheme scheme : {BuiltinScheme::RedBlack, BuiltinScheme::GreenWhite, BuiltinScheme::RedBlack2,
                                       BuiltinScheme::Gold, BuiltinScheme::SeaBlue, BuiltinScheme::Classic}) {
        g_activeColors = BuildBuiltinScheme(scheme);
        g_drawKit.ApplyScheme();
        const QColor background = pane.palette().color(QPalette::Base);
        const QColor link = colourAt(3);
        EXPECT_GE(ContrastRatio(link, background), 4.5) << int(scheme) << " " << link.name().toStdString();
        EXPECT_NE(link, pane.palette().color(QPalette::Text)) << int(scheme);
        EXPECT_EQ(colourAt(31), link) << int(scheme);
        EXPECT_EQ(colourAt(36), QColor(255, 0, 0)) << int(scheme);
    }
    // A scheme of one's own whose other lines vanish on its background: the links take the text's colour.
    g_activeColors[ColorSlot::OtherLine] = g_activeColors[ColorSlot::InfoBackground];
    g_drawKit.ApplyScheme();
    EXPECT_EQ(colourAt(3), pane.palette().color(QPalette::Text));
}

TEST_F(TextPane, TheMemoGrowsByARuleAndTheText)
{
    ASSERT_TRUE(AppendToSystemMemo("第一"));
    ASSERT_TRUE(AppendToSystemMemo("第二"));
    const QByteArray rule = QByteArray(71, '*') + "\r\n\r\n\r\n";
    EXPECT_EQ(*ReadFile(UserPath("Coolinfo.Txt")), rule + ToGbk(u"第一") + rule + ToGbk(u"第二"));
}

TEST_F(TextPane, AChineseCharacterTakesTheRoomOfTwoDigits)
{
    CTextPane pane;
    const QFontMetricsF metrics(pane.font());
    if (metrics.horizontalAdvance(u'i') != metrics.horizontalAdvance(u'0'))
        GTEST_SKIP() << "no Chinese font with letters of one width";
    pane.resize(600, 200);
    pane.show();
    pane.ShowText("总股本:1\n123456:1\n──:1");
    const auto xOf = [&](int position) {
        QTextCursor cursor(pane.document());
        cursor.setPosition(position);
        return pane.cursorRect(cursor).left();
    };
    constexpr int kSecondLine = 6, kThirdLine = 15;
    EXPECT_NEAR(xOf(4), xOf(kSecondLine + 7), 1);              // after "总股本:" and after "123456:"
    EXPECT_NEAR(xOf(kThirdLine + 3), xOf(kSecondLine + 5), 1); // after "──:" and after "12345"
    EXPECT_GT(xOf(4), xOf(kSecondLine + 6));
}
