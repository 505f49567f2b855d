#include "terminal/controls/draw/canvas.h"

#include "libs/skin/gdi_util.h"
#include "platform/gbk.h"
#include "terminal/core/common/text.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Far outside any window, and far from overflowing: bad data can put a point anywhere.
constexpr qreal kFarthest = 1 << 24;

int ToPixel(qreal position)
{
    return int(std::floor(std::clamp(position, -kFarthest, kFarthest) + 0.5));
}

bool IsStraightAndSolid(const QLine& line, const Pen& pen)
{
    return pen.style == Qt::SolidLine && (line.x1() == line.x2() || line.y1() == line.y2());
}

// The first pixel and the length of a stretch that leaves out the pixel, `step` long, at `to`.
std::pair<int, int> Stretch(int from, int to, int step)
{
    return from <= to ? std::pair(from, to - from) : std::pair(to + step, from - to);
}

QPen ToQPen(const Pen& pen, int width, qreal dashUnit)
{
    QPen result(pen.color, width, pen.style, Qt::FlatCap, Qt::RoundJoin);
    if (pen.style == Qt::DotLine)
        result.setDashPattern({3 * dashUnit, 3 * dashUnit});
    else if (pen.style == Qt::DashLine)
        result.setDashPattern({12 * dashUnit, 6 * dashUnit});
    return result;
}

} // namespace

QString FormatNumber(float value, int decimals, NumberDecoration decoration)
{
    if (decimals < 0 || decimals > 5)
        decimals = 2;
    if (decimals == 2 && decoration != NumberDecoration::None && value > 100)
        decimals = 1;
    char digits[64];
    const char* end = std::to_chars(digits, std::end(digits), double(value), std::chars_format::fixed, decimals).ptr;
    const QString text = QString::fromLatin1(digits, end - digits);
    return decoration == NumberDecoration::None ? text : DecorateNumberText(text, decoration, value > 0.0001);
}

bool FitKeptPicture(QPixmap& picture, const QWidget& widget)
{
    const QSize pixels = widget.size() * widget.devicePixelRatio();
    if (picture.size() == pixels)
        return false;
    picture = QPixmap(pixels);
    picture.setDevicePixelRatio(widget.devicePixelRatio());
    return true;
}

void RestorePicture(QPainter& painter, const QPixmap& picture, const QRegion& region)
{
    // Through a clip of several rectangles Qt blends row by row, on threads; through a single one it just copies.
    // At a fractional scale the rectangles would not meet on whole pixels.
    if (picture.devicePixelRatio() != std::round(picture.devicePixelRatio()))
        return painter.drawPixmap(0, 0, picture);
    for (const QRect& rect : region) {
        painter.save();
        painter.setClipRect(rect);
        painter.drawPixmap(0, 0, picture);
        painter.restore();
    }
}

Canvas::Canvas(QPaintDevice* device) : m_ownPainter(std::in_place, device), m_painter(*m_ownPainter)
{
    TakeOverPainter();
}

Canvas::Canvas(QPainter& painter) : m_painter(painter)
{
    TakeOverPainter();
}

Canvas::~Canvas()
{
    m_painter.restore();
}

// Scaling is done here and not by the painter, which would blur edges and leave its fast paths.
void Canvas::TakeOverPainter()
{
    m_painter.save();
    const QTransform toDevice = m_painter.deviceTransform();
    m_scaleX = toDevice.m11();
    m_scaleY = toDevice.m22();
    m_origin = {toDevice.dx(), toDevice.dy()};
    m_painter.setWorldTransform(toDevice.inverted(), true);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(Qt::black);
    m_painter.setBrush(Qt::NoBrush);
}

void Canvas::Translate(QPoint offset)
{
    m_origin += QPointF(offset.x() * m_scaleX, offset.y() * m_scaleY);
}

QPoint Canvas::ToDevice(QPoint point) const
{
    return {ToPixel(point.x() * m_scaleX + m_origin.x()), ToPixel(point.y() * m_scaleY + m_origin.y())};
}

QRect Canvas::ToDevice(const QRect& rect) const
{
    const QPoint first = ToDevice(rect.topLeft());
    return RectOf(first.x(), first.y(), ToPixel((rect.right() + 1.0) * m_scaleX + m_origin.x()),
                  ToPixel((rect.bottom() + 1.0) * m_scaleY + m_origin.y()));
}

// A wide pen is many times slower than a hairline, so a stroke of two device pixels is hairlines side by side.
void Canvas::Stroke(const Pen& pen, const auto& draw)
{
    const auto drawShifted = [&](int x, int y) {
        m_painter.translate(x, y);
        draw();
        m_painter.translate(-x, -y);
    };
    const int thickness = Thickness(pen.width);
    const int back = Thickness(1) * (pen.width / 2);
    if (thickness == 1) {
        m_painter.setPen(ToQPen(pen, 0, 1));
        draw();
    } else if (thickness == 2) {
        m_painter.setPen(ToQPen(pen, 0, 2));
        for (const QPoint shift : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
            drawShifted(shift.x() - back, shift.y() - back);
    } else {
        m_painter.setPen(ToQPen(pen, thickness, 1));
        drawShifted(thickness / 2 - back, thickness / 2 - back);
    }
}

void Canvas::FillStraightLine(const QLine& line, const Pen& pen)
{
    const QPoint from = ToDevice(line.p1());
    const QPoint to = ToDevice(line.p2());
    const int pixel = Thickness(1);
    const int back = pixel * (pen.width / 2);
    if (from.x() == to.x()) {
        const auto [top, height] = Stretch(from.y(), to.y(), pixel);
        m_painter.fillRect(QRect(from.x() - back, top, Thickness(pen.width), height), pen.color);
    } else {
        const auto [left, width] = Stretch(from.x(), to.x(), pixel);
        m_painter.fillRect(QRect(left, from.y() - back, width, Thickness(pen.width)), pen.color);
    }
}

void Canvas::DrawLineEx(int x1, int y1, int x2, int y2, const Pen& pen)
{
    const QLine line(x1, y1, x2, y2);
    if (IsStraightAndSolid(line, pen))
        FillStraightLine(line, pen);
    else
        Stroke(pen, [&] { m_painter.drawLine(ToDevice(line.p1()), ToDevice(line.p2())); });
}

void Canvas::DrawLines(std::span<const QLine> lines)
{
    std::vector<QLine> stroked;
    for (const QLine& line : lines) {
        if (IsStraightAndSolid(line, m_pen))
            FillStraightLine(line, m_pen);
        else
            stroked.emplace_back(ToDevice(line.p1()), ToDevice(line.p2()));
    }
    if (!stroked.empty())
        Stroke(m_pen, [&] { m_painter.drawLines(stroked.data(), int(stroked.size())); });
}

void Canvas::DrawPolyline(std::span<const QPoint> points)
{
    QPolygon path(std::ssize(points));
    std::ranges::transform(points, path.begin(), [this](QPoint point) { return ToDevice(point); });
    Stroke(m_pen, [&] { m_painter.drawPolyline(path); });
}

void Canvas::DrawRectEx(int left, int top, int right, int bottom, const Pen& pen)
{
    DrawLineEx(left, top, right, top, pen);
    DrawLineEx(right, top, right, bottom, pen);
    DrawLineEx(right, bottom, left, bottom, pen);
    DrawLineEx(left, bottom, left, top, pen);
}

void Canvas::DrawRectEx(const QRect& rect, const Pen& pen)
{
    DrawRectEx(rect.left(), rect.top(), rect.right(), rect.bottom(), pen);
}

void Canvas::DrawCross(int x, int y, int radius)
{
    const QLine lines[] = {{x - radius, y - radius, x + radius, y + radius},
                           {x + radius, y - radius, x - radius, y + radius}};
    DrawLines(lines);
}

void Canvas::DrawCircle(int x, int y, int radius, const QColor& fill)
{
    const QRect bounds(ToDevice(QPoint(x - radius, y - radius)), ToDevice(QPoint(x + radius, y + radius)));
    m_painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush());
    Stroke(m_pen, [&] { m_painter.drawEllipse(bounds.adjusted(0, 0, -1, -1)); });
    m_painter.setBrush(Qt::NoBrush);
}

void Canvas::DrawPolygon(std::span<const QPoint> corners, const QColor& fill)
{
    QPolygon shape;
    for (const QPoint corner : corners)
        shape << ToDevice(corner);
    m_painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush());
    Stroke(m_pen, [&] { m_painter.drawPolygon(shape); });
    m_painter.setBrush(Qt::NoBrush);
}

void Canvas::DrawPoints(std::span<const QPoint> points, const QColor& color)
{
    const int side = Thickness(1);
    for (const QPoint point : points)
        m_painter.fillRect(QRect(ToDevice(point), QSize(side, side)), color);
}

void Canvas::DrawDottedLine(int x1, int y1, int x2, int y2, const QColor& color, int step)
{
    if (x1 != x2 && y1 != y2)
        return DrawLineEx(x1, y1, x2, y2, g_drawKit.GetPen(KitPen::AxisDotted));

    // One dashed hairline for each row of device pixels is far cheaper than a call for each dot.
    const QPoint from = ToDevice(QPoint(std::min(x1, x2), std::min(y1, y2)));
    const QPoint to = ToDevice(QPoint(std::max(x1, x2), std::max(y1, y2)));
    if (from == to)
        return;
    const int side = Thickness(1);
    const int gap = qRound(std::max(step, 1) * m_scaleX) - side;
    const QPoint across = x1 == x2 ? QPoint(1, 0) : QPoint(0, 1);
    QPen pen(color, 0, Qt::SolidLine, Qt::FlatCap);
    if (gap > 0)
        pen.setDashPattern({qreal(side), qreal(gap)});
    m_painter.setPen(pen);
    for (int row = 0; row < side; ++row)
        m_painter.drawLine(from + row * across, to + row * across);
}

void Canvas::DrawDottedRect(int left, int top, int right, int bottom, const QColor& color, int step)
{
    DrawDottedLine(left, top, right, top, color, step);
    DrawDottedLine(right, top, right, bottom, color, step);
    DrawDottedLine(right, bottom, left, bottom, color, step);
    DrawDottedLine(left, bottom, left, top, color, step);
}

void Canvas::FillBar(int left, int top, int right, int bottom, const QColor& color)
{
    const int64_t end = right + int64_t(1);
    if (std::abs(end - left) <= 2) {
        const int middle = int((left + end) / 2);
        return FillStraightLine({middle, top, middle, bottom}, {color});
    }
    // The right edge is where a line at `right` would end, so that an outline fits the bar at any scale.
    const QPoint first = ToDevice(QPoint(std::min(left, right), std::min(top, bottom)));
    const QPoint last = ToDevice(QPoint(std::max(left, right), std::max(top, bottom)));
    const int pixel = Thickness(1);
    m_painter.fillRect(RectOf(first.x(), first.y(), last.x() + pixel, std::max(last.y(), first.y() + pixel)), color);
}

void Canvas::FillBar(int left, int top, int right, int bottom, KitFill fill)
{
    FillBar(left, top, right, bottom, g_drawKit.GetFill(fill));
}

void Canvas::DrawArt(const QRect& target, const QString& art, const QColor& tint)
{
    const QRect pixels = ToDevice(target);
    m_painter.drawPixmap(pixels.topLeft(), CGdiUtil::Bitmap(art, pixels.size(), 1, tint));
}

void Canvas::DrawText(int x, int y, const QColor& color, QStringView text)
{
    if (m_painter.pen().color() != color || m_painter.pen().style() == Qt::NoPen)
        m_painter.setPen(color);
    m_font->Draw(m_painter, ToDevice(QPoint(x, y)), m_scaleX, text);
}

QSize Canvas::PrintText(int x, int y, const QColor& color, const QString& text)
{
    DrawText(x, y, color, text);
    return m_font->Extent(text);
}

namespace {

// A right-aligned text loses its padding, but a minus keeps its place.
QStringView Unpadded(const QString& text)
{
    return text.startsWith('-') ? QStringView(text) : QStringView(text).trimmed();
}

} // namespace

QString Canvas::FittedRight(const QString& text, int width) const
{
    const QStringView shown = Unpadded(text);
    return m_font->Width(shown) <= width ? text : m_font->Elided(shown.toString(), width);
}

QSize Canvas::PrintTextRight(int x, int y, const QColor& color, int width, const QString& text)
{
    const QStringView shown = Unpadded(text);
    const QSize extent = m_font->Extent(shown);
    DrawText(width > 0 ? x + width - extent.width() : x, y, color, shown);
    return extent;
}

QSize Canvas::PrintTextRight(int x, int y, const QColor& color, int width, const QString& text, int edge)
{
    const QStringView shown = Unpadded(text);
    int start = width > 0 ? x + width - m_font->Width(shown) : x;
    if (start + m_font->Width(shown) <= edge)
        return PrintTextRight(x, y, color, width, text);
    // A field that begins before the edge shows at least the ellipsis.
    start = std::max(x, std::min(start, edge - m_font->Width(u"…")));
    const QString cut = m_font->Elided(shown.toString(), edge - start);
    DrawText(start, y, color, cut);
    return m_font->Extent(cut);
}

QSize Canvas::PrintTextInRect(const QRect& rect, const QColor& color, int flags, const QString& text)
{
    const QStringList lines = m_font->Wrapped(TrimSpaces(text), flags & Qt::TextWordWrap ? rect.width() : INT_MAX);
    QSize extent(0, int(lines.size()) * m_font->Height());
    for (const QString& line : lines)
        extent.setWidth(std::max(extent.width(), m_font->Width(line)));

    const auto offset = [flags](int room, int centre, int end) {
        return flags & centre ? room / 2 : flags & end ? room : 0;
    };
    const auto drawLines = [&] {
        int y = rect.top() + offset(rect.height() - extent.height(), Qt::AlignVCenter, Qt::AlignBottom);
        for (const QString& line : lines) {
            DrawText(rect.left() + offset(rect.width() - m_font->Width(line), Qt::AlignHCenter, Qt::AlignRight), y,
                     color, line);
            y += m_font->Height();
        }
    };
    if (flags & Qt::TextDontClip || extent.boundedTo(rect.size()) == extent) {
        drawLines();
    } else {
        const auto clip = ClipTo(rect);
        drawLines();
    }
    return extent;
}

QSize Canvas::PrintTextNarrow(int x, int y, const QColor& color, const QString& text)
{
    const int wide = m_font->Width(u"笔");
    int advance = 0;
    for (QStringView rest = text; !rest.isEmpty();) {
        const qsizetype blank = rest.indexOf(' ');
        const QStringView word = blank < 0 ? rest : rest.first(blank + 1);
        DrawText(x + advance, y, color, word);
        // Capitals and digits can be wider than half a character; the next word must not run into them.
        advance += std::max(wide * GbkWidth(word) / 2, m_font->Width(word));
        rest = rest.sliced(word.size());
    }
    return {advance, m_font->Height()};
}

QSize Canvas::PrintNumber(int x, int y, const QColor& color, float value, int decimals, int width,
                          NumberDecoration decoration)
{
    return PrintTextRight(x, y, color, width, FormatNumber(value, decimals, decoration));
}

QSize Canvas::PrintPrice(int x, int y, float value, float reference, int decimals, int width,
                         NumberDecoration decoration)
{
    return PrintNumber(x, y, PriceColor(value, reference), value, decimals, width, decoration);
}
