// What charts and grids paint on: the drawing kit's pens, fills and fonts over a QPainter.
//
//     Canvas canvas(&m_picture);
//     canvas.FillBar(rect(), KitFill::Background);
//     canvas.SelectFont(KitFont::Message);
//     canvas.PrintPrice(x, y, quote.last, quote.prevClose, 2, 60);
#pragma once

#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/common/number_format.h"

#include <QPainter>
#include <QScopeGuard>
#include <QWidget>

#include <optional>
#include <span>

// From edges; right and bottom are outside it.
constexpr QRect RectOf(int left, int top, int right, int bottom)
{
    return {left, top, right - left, bottom - top};
}

// Coordinates are logical pixels. Everything lands on whole device pixels at any scale, in the order of the calls.
// A line omits its last point. An overload that takes a QRect covers just that rectangle's pixels.
// It starts with the axis pen and the chart font; nothing that is selected needs restoring.
class Canvas {
public:
    explicit Canvas(QPaintDevice* device);
    // Keeps the painter's scale, origin and clip, as for a printer. Leave the painter alone while the canvas lives.
    explicit Canvas(QPainter& painter);
    ~Canvas();
    Q_DISABLE_COPY_MOVE(Canvas)

    void SelectPen(KitPen pen) { m_pen = g_drawKit.GetPen(pen); }
    void SelectPen(const Pen& pen) { m_pen = pen; }
    void SelectFont(KitFont font) { m_font = &g_drawKit.GetFont(font); }
    void SelectFont(const CellFont& font) { m_font = &font; }
    const CellFont& Font() const { return *m_font; }

    void Translate(QPoint offset);
    // Until the result goes out of scope.
    [[nodiscard]] auto ClipTo(const QRect& rect)
    {
        m_painter.save();
        m_painter.setClipRect(ToDevice(rect), Qt::IntersectClip);
        return qScopeGuard([this] { m_painter.restore(); });
    }
    // For what the canvas lacks: calls paint(QPainter&) in logical coordinates.
    void WithPainter(auto paint)
    {
        m_painter.save();
        m_painter.setWorldTransform(QTransform(m_scaleX, 0, 0, m_scaleY, m_origin.x(), m_origin.y()), true);
        paint(m_painter);
        m_painter.restore();
    }

    // In the selected pen; the Ex forms take one of their own. Give many lines of one pen in one call.
    void DrawLine(int x1, int y1, int x2, int y2) { DrawLineEx(x1, y1, x2, y2, m_pen); }
    void DrawLineEx(int x1, int y1, int x2, int y2, const Pen& pen);
    void DrawLines(std::span<const QLine> lines);
    void DrawPolyline(std::span<const QPoint> points);
    // Through all four edges.
    void DrawRect(int left, int top, int right, int bottom) { DrawRectEx(left, top, right, bottom, m_pen); }
    void DrawRect(const QRect& rect) { DrawRectEx(rect, m_pen); }
    void DrawRectEx(int left, int top, int right, int bottom, const Pen& pen);
    void DrawRectEx(const QRect& rect, const Pen& pen);
    void DrawCross(int x, int y, int radius);
    void DrawCircle(int x, int y, int radius, const QColor& fill = {});
    void DrawPolygon(std::span<const QPoint> corners, const QColor& fill = {});

    void DrawPoints(std::span<const QPoint> points, const QColor& color);
    // A point every `step` pixels. A slanted line takes the dotted axis pen instead.
    void DrawDottedLine(int x1, int y1, int x2, int y2, const QColor& color, int step);
    void DrawDottedRect(int left, int top, int right, int bottom, const QColor& color, int step);

    // The right edge belongs to the bar. A flat bar is one pixel high; one of two pixels' width becomes a line.
    void FillBar(int left, int top, int right, int bottom, const QColor& color);
    void FillBar(int left, int top, int right, int bottom, KitFill fill);
    void FillBar(const QRect& rect, KitFill fill) { FillSolid(rect, g_drawKit.GetFill(fill)); }
    void FillSolid(const QRect& rect, const QColor& color) { m_painter.fillRect(ToDevice(rect), color); }
    // SVG art by its resource path.
    void DrawArt(const QRect& target, const QString& art, const QColor& tint = {});

    // (x, y) is the top left of the text's cell. Each returns the extent of what it printed.
    QSize PrintText(int x, int y, const QColor& color, const QString& text);
    // Without its padding, against the right end of a field that starts at x; at x when `width` is 0.
    QSize PrintTextRight(int x, int y, const QColor& color, int width, const QString& text);
    // As that, but what would pass `edge` is cut there with an ellipsis, the text keeping its place: a field that
    // begins before the edge shows at least the ellipsis.
    QSize PrintTextRight(int x, int y, const QColor& color, int width, const QString& text, int edge);
    // What PrintTextRight shows of the text in a field of that width: cut with an ellipsis when it is wider.
    QString FittedRight(const QString& text, int width) const;
    // Without its padding. `flags` holds Qt::Alignment, Qt::TextWordWrap and Qt::TextDontClip.
    QSize PrintTextInRect(const QRect& rect, const QColor& color, int flags, const QString& text);
    // Each word starts where it would if every GBK byte were half a Chinese character wide, so that names line up.
    QSize PrintTextNarrow(int x, int y, const QColor& color, const QString& text);
    QSize PrintNumber(int x, int y, const QColor& color, float value, int decimals, int width = 0,
                      NumberDecoration decoration = NumberDecoration::None);
    // In the colour of a rise, a fall or neither.
    QSize PrintPrice(int x, int y, float value, float reference, int decimals, int width = 0,
                     NumberDecoration decoration = NumberDecoration::None);

private:
    void TakeOverPainter();
    QPoint ToDevice(QPoint point) const;
    QRect ToDevice(const QRect& rect) const;
    int Thickness(int width) const { return std::max(1, int(width * m_scaleX)); }
    void FillStraightLine(const QLine& line, const Pen& pen);
    void Stroke(const Pen& pen, const auto& draw);
    void DrawText(int x, int y, const QColor& color, QStringView text);

    std::optional<QPainter> m_ownPainter;
    QPainter& m_painter; // in device pixels
    qreal m_scaleX = 1;
    qreal m_scaleY = 1;
    QPointF m_origin;
    Pen m_pen = g_drawKit.GetPen(KitPen::Axis);
    const CellFont* m_font = &g_drawKit.GetFont(KitFont::Chart);
};

// The text that PrintNumber shows. Decimals outside 0 to 5 mean 2; a decorated number above 100 drops the second.
QString FormatNumber(float value, int decimals, NumberDecoration decoration = NumberDecoration::None);

// Gives a kept picture the widget's size in device pixels. True when it was made anew, and so is to be drawn again.
bool FitKeptPicture(QPixmap& picture, const QWidget& widget);
// Copies a kept picture to the painter's origin, within the region that the painter is clipped to.
void RestorePicture(QPainter& painter, const QPixmap& picture, const QRegion& region);
