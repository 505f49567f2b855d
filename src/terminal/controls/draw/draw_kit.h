// The pens, fills and fonts of every chart, grid and panel. Painting itself goes through Canvas.
#pragma once

#include "libs/skin/colors.h"
#include "terminal/controls/draw/cell_font.h"
#include "terminal/core/settings/color_scheme.h"

#include <QPointer>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

struct Pen {
    QColor color;
    int width = 1;
    Qt::PenStyle style = Qt::SolidLine;
};

enum class KitPen {
    Axis = 0,
    AxisBold = 1,
    AxisDotted = 2,
    AxisText = 3,
    ChartText = 4,
    UpBar = 5,
    DownBar = 6,
    UpText = 7,
    DownText = 8,
    Unchanged = 9,
    OtherLine = 10,
    Volume = 11,
    Indicator1 = 12, // bold with the "BoldZSTLine" setting
    Indicator2 = 13,
    Indicator3 = 14,
    Indicator4 = 15,
    Indicator5 = 16,
    Indicator6 = 17,
    UpVolume = 18,
    DownVolume = 19,
    UnchangedVolume = 20,
    GridLine = 21,
    GridSelection = 22,
    Gray = 23,
};

enum class KitFill {
    UpBar = 0,
    DownBar = 1,
    UpText = 2,
    Unchanged = 3,
    DownText = 4,
    Highlight = 5,
    Background = 6,
    Gray = 7,
    Red = 8,
    Green = 9,
    InfoBackground = 11,
};

enum class KitFont {
    Report = 0, // these three follow the user's settings
    Chart = 1,
    Message = 4,
    Small = 3,
    Title = 5,
    Banner = 6,
    Digits24 = 7,
    Digits21 = 8,
    Digits20 = 9,
    ChartBold = 10,
};

// Of the active scheme.
inline QColor SchemeColor(ColorSlot slot)
{
    return FromColorRef(g_activeColors[slot]);
}

// The text colour of a rise, a fall or neither.
QColor PriceColor(float value, float reference);
// Likewise for numbers that are already texts. Without a reference there is no change.
QColor ColorOfChange(const QString& text, const QString& reference);

// Fixed colours, whatever the scheme. The entry wraps around.
constexpr int kPaletteSize = 17;
QColor PaletteColor(int entry);

// Pens and fills follow g_activeColors as it changes; fonts follow the settings at ApplyScheme.
class CDrawKit {
public:
    Pen GetPen(KitPen pen) const;
    QColor GetFill(KitFill fill) const;
    // A font stays valid for as long as the application.
    const CellFont& GetFont(KitFont font);
    const CellFont& GetFont(const QString& face, int cellHeight, int weight = QFont::Normal);

    // After the settings were loaded, and whenever the colours or fonts changed.
    void ApplyScheme();
    // For a control that keeps colours or a font of its own: calls `apply` now, and at each ApplyScheme while it lives.
    void FollowScheme(QObject* control, std::function<void()> apply);

private:
    struct Follower {
        QPointer<QObject> control;
        std::function<void()> apply;
    };

    const CellFont& MakeKitFont(KitFont font);

    std::array<const CellFont*, 11> m_kitFonts{};
    std::map<std::tuple<QString, int, int>, CellFont> m_fonts;
    std::vector<Follower> m_followers;
};

inline CDrawKit g_drawKit;
