// What the skinned windows of all programs share: gradients, colour arithmetic, SVG art and skin values.
#pragma once

#include "libs/skin/colors.h"

#include <QIcon>
#include <QPixmap>
#include <QRect>

class QFont;
class QPainter;

// Art is named by its resource path, such as ":/common/icons/close.svg". Missing art is empty and draws nothing.
class CGdiUtil {
public:
    CGdiUtil() = delete;

    // Qt::Horizontal runs from left to right, Qt::Vertical from top to bottom.
    static void GradientRect(QPainter& painter, const QRect& rect, const QColor& from, const QColor& to,
                             Qt::Orientation direction);
    // The outermost pixels of the rectangle, sharp at any scale.
    static void DrawFrame(QPainter& painter, const QRect& rect, const QColor& color);
    static void DrawBevel(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);
    // A small label in a rounded box.
    static void DrawRoundTextBox(QPainter& painter, const QRect& rect, const QString& text, bool highlighted,
                                 const QColor& textColor);

    // `amount` runs from 0 (unchanged) to 255 (white, or black).
    static QColor LightenColor(int amount, const QColor& color);
    static QColor DarkenColor(int amount, const QColor& color);
    static QColor GrayColor(const QColor& color);
    // The whole pixels that the text covers: a font of a scaled screen advances by fractions of one, which a rounded
    // width would cut short.
    static int TextWidth(const QFont& font, const QString& text);
    // That many percent of `first`, and the rest of `second`.
    static QColor BlendColor(const QColor& first, int percent, const QColor& second);

    static QSize GetBitmapSize(const QString& art);
    // Rendered for that device pixel ratio, and cached. A valid tint recolours one-colour art.
    static QPixmap Bitmap(const QString& art, QSize size, qreal ratio, const QColor& tint = {});
    static void DrawBitmap(QPainter& painter, const QString& art, const QRect& target, const QColor& tint = {});
    // Sharp at scale 1, 1.5 and 2.
    static QIcon Icon(const QString& art, const QColor& tint = {});

    // From the lines "key=value" or "key_index=value" of a skin text; decimal or 0x. 0 when there is none.
    static int GetSkinValue(const QString& resource, const QString& key, int index = -1);
    // From the built-in skin's colour text.
    static QColor GetSkinColor(const QString& key, int index = -1);
};
