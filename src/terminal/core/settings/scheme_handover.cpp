#include "terminal/core/settings/scheme_handover.h"

#include "terminal/core/settings/color_scheme.h"
#include "terminal/core/settings/user_settings.h"

namespace {

using enum ColorSlot;

tag_OP_Scheme_Color Colors(ColorSlot background)
{
    const color_scheme& c = g_activeColors;
    // clang-format off
    return {{
        c[background],    c[background],    c[ChartText],     c[Axis],          c[AxisText],
        c[Up],            c[DownBar],       c[DownText],      c[Unchanged],     c[GridVolume],
        c[Title],         c[Highlight],     c[GridName],      c[GridLine],      c[GridSelection],
        c[GridFixedText], c[GridSortArrow], c[GridOther],     c[InfoText],      c[TreeText],
        c[InfoText],      c[Highlight],     c[GridUp],        c[TreeText],      c[GridUp],
        c[GridVolume],    c[Up],            c[GridVolume],    c[GridOther],     c[Indicator3],
        c[Indicator2],    c[Indicator1],    c[Indicator4],    c[Indicator5],    c[Indicator6],
        0x0000FF,         0x008000,         0x400040,         0xFFFF80,         c[AxisText],
    }};
    // clang-format on
}

tag_OP_Scheme_Font::Font FontRecord(const font_setting& font)
{
    tag_OP_Scheme_Font::Font record{.size = int16_t(font.size)};
    record.name = font.name;
    return record;
}

} // namespace

void ApplySchemeToModules()
{
    const tag_OP_Scheme_Font fonts{FontRecord(g_settings.reportFont), FontRecord(g_settings.chartFont),
                                   FontRecord(g_settings.infoFont)};
    const tag_OP_Scheme_Menu menu{g_settings.menuMode, g_settings.extendXpStyle, 0};
    if (g_infoSchemeEntry)
        g_infoSchemeEntry(Colors(InfoBackground), fonts, menu);
    if (g_hexoltSchemeEntry)
        g_hexoltSchemeEntry(Colors(Background), fonts, menu);
}
