#include "terminal/core/settings/color_scheme.h"
#include "terminal/core/settings/scheme_handover.h"
#include "terminal/core/settings/settings_fixture.h"
#include "terminal/core/settings/user_settings.h"

namespace {

using ColorSchemes = SettingsFiles;

TEST_F(ColorSchemes, CountAndCurrentAreLimited)
{
    const struct {
        const char* keys;
        bool fulmStyle;
        size_t count;
        int current;
    } cases[] = {
        {"", false, 7, 2},
        {"SchemeNum=2\nCurrentScheme=1", true, 7, 4},
        {"SchemeNum=25\nCurrentScheme=19", false, 20, 19},
        {"SchemeNum=5\nCurrentScheme=5", false, 5, 2},
        {"SchemeNum=5", true, 5, 4},
        {"SchemeNum=3", true, 3, 2},
    };
    for (const auto& [keys, fulmStyle, count, current] : cases) {
        g_fulmStyle = fulmStyle;
        PutUserText("scheme.dat", QString("[Color]\n") + keys);
        LoadColorSchemes();
        EXPECT_EQ(g_colorSchemes.schemes.size(), count) << keys;
        EXPECT_EQ(g_colorSchemes.current, current) << keys;
    }
}

TEST_F(ColorSchemes, AreStoredAsHexWithASumAndADamagedOneFallsBack)
{
    color_scheme colors;
    colors[ColorSlot::Background] = 0x0102AB;
    colors[ColorSlot::TreeBackground] = 0xFF;
    g_colorSchemes = {{{"甲", colors}, {"乙", colors}, {"丙", colors}}, 1};
    ASSERT_TRUE(SaveColorSchemes());

    const QString hex = "AB020100" + QString(34 * 8, '0') + "FF000000AD";
    QString text = QString("[Color]\r\nSchemeNum=3\r\nCurrentScheme=1\r\nSchemeName0=甲\r\nScheme0=%1\r\n"
                           "SchemeName1=乙\r\nScheme1=%1\r\nSchemeName2=丙\r\nScheme2=%1\r\n")
                       .arg(hex);
    EXPECT_EQ(UserFile("scheme.dat"), ToGbk(text));

    PutUserText("scheme.dat", text.replace("Scheme2=AB", "Scheme2=AC"));
    LoadColorSchemes();
    EXPECT_EQ(g_colorSchemes.Current(), colors);
    EXPECT_EQ(g_colorSchemes.schemes[2].name, "丙");
    EXPECT_EQ(g_colorSchemes.schemes[2].colors, BuildBuiltinScheme(BuiltinScheme::GreenWhite));
}

TEST_F(ColorSchemes, EachModuleGetsItsOwnBackground)
{
    static QByteArrayList received;
    ApplySchemeToModules(); // nobody listens yet
    g_infoSchemeEntry = g_hexoltSchemeEntry = [](auto colors, auto fonts, auto menu) {
        received += ByteWriter().Write(colors).Write(fonts).Write(menu).Take();
    };
    std::iota(g_activeColors.colors.begin(), g_activeColors.colors.end(), 0);
    g_settings.extendXpStyle = true;
    ApplySchemeToModules();

    ByteWriter rest;
    for (const int color : {9,  1,  2,  3,  4,  6, 5,  30, 7,  10, 29, 22, 23, 24, 25,   31,     32,       34,       32,
                            10, 26, 34, 26, 30, 3, 30, 31, 14, 13, 12, 15, 16, 17, 0xFF, 0x8000, 0x400040, 0xFFFF80, 2})
        rest.I32(color);
    rest.Text("System", 40).I16(16).Text("Arial", 40).I16(15).Text("宋体", 40).I16(14).I16(0).I16(1).I32(0);
    EXPECT_EQ(received, QByteArrayList({ByteWriter().I32(33).I32(33).Bytes(rest.Data()).Take(),
                                        ByteWriter().I32(0).I32(0).Bytes(rest.Data()).Take()}));
}

} // namespace
