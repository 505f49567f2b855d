#include "terminal/core/settings/color_scheme.h"

#include "platform/bytes.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/settings/user_settings.h"

#include <algorithm>

namespace {

using enum ColorSlot;

// A column for each BuiltinScheme.
constexpr struct {
    ColorSlot slot;
    uint32_t colors[6];
} kBuiltinColors[] = {
    {Background, {0xFFFFFF, 0x0A0A0A, 0x000000, 0x0A0A0A, 0x5E0000, 0x000000}},
    {Axis, {0x808080, 0x000080, 0x0000A0, 0x464646, 0x6C6833, 0x000094}},
    {AxisText, {0x808080, 0x0000C0, 0x0000C0, 0x7878FF, 0xC0C0C0, 0xADAAAD}},
    {Up, {0x0000FF, 0x3C3CFF, 0x5454FF, 0x7878FF, 0x5B5BFF, 0x0041E6}},
    {DownBar, {0x008000, 0xFFFF00, 0xFFFF54, 0xDCDC78, 0x00CE00, 0xDED794}},
    {Unchanged, {0x000000, 0xFFFFFF, 0xC0C0C0, 0xDCDCDC, 0xFFFFFF, 0xFFFBFF}},
    {DownText, {0x008000, 0x00C800, 0xFFFF54, 0xDCDC78, 0x00CE00, 0x00AE00}},
    {Title, {0x000000, 0x00FFFF, 0xC0C0C0, 0x80FFFF, 0x00C8C8, 0x8CFBF7}},
    {OtherLine, {0xFF0000, 0xFFFF00, 0xFFFF00, 0xFFFF00, 0xFFFF00, 0xFFFF00}},
    {ChartText, {0x000000, 0xE6E6E6, 0xC0C0C0, 0xDCDCDC, 0xC0C0C0, 0xC6C3C6}},
    {Highlight, {0x80C000, 0x800040, 0x6A240A, 0x800040, 0x800040, 0x800040}},
    {DrawingTool, {0xFF0000, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0xC6C3C6}},
    {Indicator1, {0x840000, 0xFFFFFF, 0xFAFAFA, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {Indicator2, {0xFF00FF, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF, 0x31B6EF}},
    {Indicator3, {0x808080, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0x8080FF, 0x8C59C6}},
    {Indicator4, {0x000080, 0x00FF00, 0x00FF00, 0x00FF00, 0x00D500, 0x008200}},
    {Indicator5, {0x008000, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xF4E202, 0x2159AD}},
    {Indicator6, {0xFFFF00, 0xFF0000, 0xFF0000, 0xFF0000, 0x808080, 0xA59631}},
    {Volume, {0x0A50E6, 0x00C8C8, 0x00C0C0, 0x00BEBE, 0x00C8C8, 0x52FFFF}},
    {GridBackground, {0xFFFFFF, 0x0A0A0A, 0x000000, 0x0A0A0A, 0x5E0000, 0x000000}},
    {GridLine, {0xD2D2D2, 0x0A0A0A, 0x000080, 0x0A0A0A, 0x5E0000, 0x000000}},
    {GridSelection, {0xFA0000, 0x00BEBE, 0x00C0C0, 0x00BEBE, 0x00C8C8, 0xFF8000}},
    {GridFixedText, {0x000000, 0xE6E6E6, 0xC0C0C0, 0xE6E6E6, 0xC0C0C0, 0xE6E6E6}},
    {GridSortArrow, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x4000FF, 0x0000FF}},
    {GridUp, {0x0000FF, 0x3C3CFF, 0x5454FF, 0x7878FF, 0x5B5BFF, 0x0041E6}},
    {GridDown, {0x008000, 0x00E600, 0xFFFF54, 0xDCDC78, 0x00CE00, 0x00AE00}},
    {GridUnchanged, {0x000000, 0xE6E6E6, 0xC0C0C0, 0x96C8C8, 0xFFFFFF, 0xFFFBFF}},
    {GridName, {0x000000, 0xE6E6E6, 0xC0C0C0, 0xDCDC78, 0xC0C0C0, 0xDCE6F0}},
    {GridVolume, {0x3C78DC, 0x00C8C8, 0xC0C0C0, 0x00BEBE, 0x00C8C8, 0x52FFFF}},
    {GridOther, {0x808000, 0xFFFF00, 0xFFFF00, 0xFFB4B4, 0xF4E202, 0x80C880}},
    {InfoText, {0x000000, 0x00FFFF, 0x00C0C0, 0x00FFFF, 0xC0C0C0, 0xDCDCDC}},
    {InfoBackground, {0xFFFFFF, 0x0A0A0A, 0x000000, 0x0A0A0A, 0x5E0000, 0x000000}},
    {TreeText, {0x000000, 0xD2D2D2, 0xC0C0C0, 0xD2D2D2, 0xC0C0C0, 0xD2D2D2}},
    {TreeBackground, {0xFFFFFF, 0x0A0A0A, 0x000000, 0x0A0A0A, 0x5E0000, 0x000000}},
};

constexpr struct {
    const char* name;
    BuiltinScheme set;
} kBuiltinSchemes[] = {
    {"自定义", BuiltinScheme::GreenWhite}, {"绿白", BuiltinScheme::GreenWhite}, {"红黑", BuiltinScheme::RedBlack},
    {"红黑2", BuiltinScheme::RedBlack2},   {"金黄", BuiltinScheme::Gold},       {"海蓝", BuiltinScheme::SeaBlue},
    {"传统", BuiltinScheme::Classic},
};
constexpr int kRedBlackIndex = 2;
constexpr int kGoldIndex = 4;

constexpr ColorItem kColorItems[] = {
    {"背景色", Background, GridBackground},
    {"坐标轴,框", Axis},
    {"坐标文字颜色", AxisText},
    {"阳线及上涨字", Up, GridUp},
    {"阴线", DownBar},
    {"平线", Unchanged, GridUnchanged},
    {"下跌字", DownText, GridDown},
    {"大标题", Title},
    {"其它线", OtherLine},
    {"图形文字", ChartText},
    {"高亮背景色", Highlight},
    {"画线工具画线", DrawingTool},
    {"指标输出1颜色", Indicator1},
    {"指标输出2颜色", Indicator2},
    {"指标输出3颜色", Indicator3},
    {"指标输出4颜色", Indicator4},
    {"指标输出5颜色", Indicator5},
    {"指标输出6颜色", Indicator6},
    {"成交量颜色", Volume, GridVolume},
    {"行情表框线(与背景相同则隐去)", GridLine},
    {"行情表选中线", GridSelection},
    {"行情表固定行列文本", GridFixedText},
    {"行情表固定行列排序箭头", GridSortArrow},
    {"行情表股票代码和名称", GridName},
    {"行情表其它颜色/自选股颜色", GridOther},
    {"资料和资讯文本", InfoText},
    {"功能树文本", TreeText},
    {"资料、资讯和功能树背景", TreeBackground, InfoBackground},
};

constexpr char kSection[] = "Color";

Profile OpenSchemeFile()
{
    return Profile(UserPath("scheme.dat"));
}

named_scheme ReadScheme(const Profile& file, int index)
{
    const QString name = file.Text(kSection, Format("SchemeName%d", index), "无名方案");
    const auto bytes = file.Struct(kSection, Format("Scheme%d", index), sizeof(color_scheme));
    return {LeftGbk(name, scheme_table::kMaxNameLength),
            bytes ? ByteReader(*bytes).Read<color_scheme>() : BuildBuiltinScheme(BuiltinScheme::GreenWhite)};
}

} // namespace

color_scheme BuildBuiltinScheme(BuiltinScheme set)
{
    color_scheme scheme;
    for (const auto& [slot, colors] : kBuiltinColors)
        scheme[slot] = colors[size_t(set)];
    return scheme;
}

std::span<const ColorItem> ColorItems()
{
    return kColorItems;
}

scheme_table BuiltinSchemeTable()
{
    scheme_table table{.current = g_fulmStyle ? kGoldIndex : kRedBlackIndex};
    for (const auto& [name, set] : kBuiltinSchemes)
        table.schemes.push_back({name, BuildBuiltinScheme(set)});
    return table;
}

void LoadColorSchemes()
{
    g_colorSchemes = BuiltinSchemeTable();
    const Profile file = OpenSchemeFile();
    const int count = std::min(file.Int(kSection, "SchemeNum"), scheme_table::kMaxSchemes);
    if (count <= kRedBlackIndex)
        return;

    const int current = file.Int(kSection, "CurrentScheme", g_colorSchemes.current);
    g_colorSchemes = {.current = current >= 0 && current < count ? current : kRedBlackIndex};
    for (int index = 0; index < count; ++index)
        g_colorSchemes.schemes.push_back(ReadScheme(file, index));
}

bool SaveColorSchemes()
{
    Profile file = OpenSchemeFile();
    file.SetInt(kSection, "SchemeNum", int(g_colorSchemes.schemes.size()));
    file.SetInt(kSection, "CurrentScheme", g_colorSchemes.current);
    for (int index = 0; const named_scheme& scheme : g_colorSchemes.schemes) {
        file.SetText(kSection, Format("SchemeName%d", index), scheme.name);
        file.SetStruct(kSection, Format("Scheme%d", index++), BytesOf(scheme.colors));
    }
    return file.Save();
}
