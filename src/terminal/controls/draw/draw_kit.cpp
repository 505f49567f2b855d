#include "terminal/controls/draw/draw_kit.h"

#include "platform/format.h"
#include "terminal/core/settings/user_settings.h"

#include <QCoreApplication>

namespace {

using enum ColorSlot;

constexpr QColor kGray(128, 128, 128);

// By KitPen.
constexpr ColorSlot kPenSlots[] = {Axis,       Axis,       Axis,       AxisText,   ChartText,    Up,
                                   DownBar,    Up,         DownText,   Unchanged,  OtherLine,    Volume,
                                   Indicator1, Indicator2, Indicator3, Indicator4, Indicator5,   Indicator6,
                                   Up,         DownText,   Unchanged,  GridLine,   GridSelection};
// By KitFill.
constexpr ColorSlot kFillSlots[] = {Up, DownBar, Up, Unchanged, DownText, Highlight, Background};

constexpr uint32_t kPalette[kPaletteSize] = {0x0000A8, 0xA80000, 0xA8A800, 0xA8A800, 0x808080, 0xA800A8,
                                             0x969696, 0x0040A8, 0x549600, 0xC0C000, 0x969696, 0x0040A8,
                                             0x5454FC, 0xFC54FC, 0x54FCFC, 0xC0C0C0, 0xFFFF00};

} // namespace

QColor PriceColor(float value, float reference)
{
    constexpr double kTolerance = 0.00001;
    return SchemeColor(value > reference + kTolerance ? Up : value < reference - kTolerance ? DownText : Unchanged);
}

QColor ColorOfChange(const QString& text, const QString& reference)
{
    constexpr double kTolerance = 0.0001;
    const double change = reference.isEmpty() ? 0 : ParseDouble(text) - ParseDouble(reference);
    return PriceColor(std::abs(change) > kTolerance ? float(change) : 0, 0);
}

QColor PaletteColor(int entry)
{
    return FromColorRef(kPalette[unsigned(entry) % kPaletteSize]);
}

Pen CDrawKit::GetPen(KitPen pen) const
{
    if (pen == KitPen::Gray)
        return {kGray};
    const bool bold = pen == KitPen::AxisBold || (pen == KitPen::Indicator1 && g_settings.boldZstLine);
    return {SchemeColor(kPenSlots[int(pen)]), bold ? 2 : 1, pen == KitPen::AxisDotted ? Qt::DotLine : Qt::SolidLine};
}

QColor CDrawKit::GetFill(KitFill fill) const
{
    switch (fill) {
    case KitFill::Gray: return kGray;
    case KitFill::Red: return {255, 0, 0};
    case KitFill::Green: return {0, 128, 0};
    case KitFill::InfoBackground: return SchemeColor(InfoBackground);
    default: return SchemeColor(kFillSlots[int(fill)]);
    }
}

const CellFont& CDrawKit::GetFont(KitFont font)
{
    const CellFont*& known = m_kitFonts[int(font)];
    if (!known)
        known = &MakeKitFont(font);
    return *known;
}

const CellFont& CDrawKit::MakeKitFont(KitFont font)
{
    const auto of = [this](const font_setting& setting) -> const CellFont& {
        return GetFont(setting.name, setting.size, setting.weight);
    };
    switch (font) {
    case KitFont::Report: return of(g_settings.reportFont);
    case KitFont::Message: return of(g_settings.messageFont);
    case KitFont::Small: return GetFont("宋体", 14, QFont::Medium);
    case KitFont::Title: return GetFont("System", 16);
    case KitFont::Banner: return GetFont("楷体_GB2312", 22, QFont::Bold);
    case KitFont::Digits24: return GetFont("Arial", 24, QFont::Bold);
    case KitFont::Digits21: return GetFont("Arial", 21, QFont::Bold);
    case KitFont::Digits20: return GetFont("Arial", 20, QFont::Bold);
    case KitFont::ChartBold: return GetFont(g_settings.chartFont.name, g_settings.chartFont.size, QFont::DemiBold);
    case KitFont::Chart: break;
    }
    return of(g_settings.chartFont);
}

const CellFont& CDrawKit::GetFont(const QString& face, int cellHeight, int weight)
{
    // Fonts must go before the application's font engines do.
    if (m_fonts.empty())
        qAddPostRoutine([] { g_drawKit = {}; });
    return m_fonts.try_emplace({face, cellHeight, weight}, face, cellHeight, weight).first->second;
}

void CDrawKit::ApplyScheme()
{
    m_kitFonts = {};
    for (const Follower& follower : std::vector(m_followers))
        if (follower.control)
            follower.apply();
}

void CDrawKit::FollowScheme(QObject* control, std::function<void()> apply)
{
    apply();
    std::erase_if(m_followers, [](const Follower& follower) { return !follower.control; });
    m_followers.push_back({control, std::move(apply)});
}
