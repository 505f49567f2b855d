#include "support/environment.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/draw/chart_geometry.h"
#include "terminal/controls/draw/field_list.h"
#include "terminal/core/settings/user_settings.h"

#include <QScopedValueRollback>

#include <bit>
#include <cfloat>

namespace {

using Drawing = std::function<void(Canvas&)>;

QImage Draw(const Drawing& drawing, qreal scale = 1)
{
    QImage image(QSize(200, 100) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    Canvas canvas(&image);
    drawing(canvas);
    return image;
}

// The device pixels that were touched.
QRegion Ink(const Drawing& drawing, qreal scale = 1)
{
    const QImage image = Draw(drawing, scale);
    QRegion ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                ink += QRect(x, y, 1, 1);
    return ink;
}

QRegion Pixels(std::initializer_list<QRect> rects)
{
    QRegion region;
    for (const QRect& rect : rects)
        region += rect;
    return region;
}

} // namespace

void PrintTo(const QRegion& region, std::ostream* out)
{
    QString text;
    QDebug(&text) << region;
    *out << text;
}

TEST(Canvas, ShapesCoverExactlyTheirPixelsAtScaleOneAndTwo)
{
    const struct {
        const char* what;
        Drawing drawing;
        QRegion pixels;
    } cases[] = {
        {"line", [](Canvas& c) { c.DrawLine(2, 5, 6, 5); }, QRect(2, 5, 4, 1)},
        {"upward line", [](Canvas& c) { c.DrawLine(5, 9, 5, 3); }, QRect(5, 4, 1, 6)},
        {"empty line", [](Canvas& c) { c.DrawLine(5, 5, 5, 5); }, {}},
        {"bold line",
         [](Canvas& c) {
             c.DrawLineEx(2, 5, 6, 5, {Qt::red, 2});
         },
         QRect(2, 4, 4, 2)},
        {"wild line", [](Canvas& c) { c.DrawLine(5, INT_MIN, 5, INT_MAX); }, QRect(5, 0, 1, 100)},
        {"outline", [](Canvas& c) { c.DrawRect(2, 2, 6, 5); }, QRegion(2, 2, 5, 4) - QRect(3, 3, 3, 2)},
        {"narrow bar", [](Canvas& c) { c.FillBar(10, 2, 11, 6, KitFill::Red); }, QRect(11, 2, 1, 4)},
        {"bar", [](Canvas& c) { c.FillBar(10, 2, 12, 6, KitFill::Red); }, QRect(10, 2, 3, 4)},
        {"rising bar", [](Canvas& c) { c.FillBar(10, 6, 12, 2, KitFill::Red); }, QRect(10, 2, 3, 4)},
        {"flat bar", [](Canvas& c) { c.FillBar(10, 2, 14, 2, KitFill::Red); }, QRect(10, 2, 5, 1)},
        {"dots down", [](Canvas& c) { c.DrawDottedLine(5, 17, 5, 10, Qt::red, 3); },
         Pixels({{5, 10, 1, 1}, {5, 13, 1, 1}, {5, 16, 1, 1}})},
        {"dots across", [](Canvas& c) { c.DrawDottedLine(4, 3, 10, 3, Qt::red, 2); },
         Pixels({{4, 3, 1, 1}, {6, 3, 1, 1}, {8, 3, 1, 1}})},
        {"moved and clipped",
         [](Canvas& c) {
             c.Translate({10, 20});
             const auto clip = c.ClipTo({0, 0, 4, 4});
             c.WithPainter([](QPainter& painter) { painter.fillRect(2, 1, 9, 9, Qt::red); });
         },
         QRect(12, 21, 2, 3)},
    };
    for (const auto& [what, drawing, pixels] : cases)
        for (const int scale : {1, 2})
            EXPECT_EQ(Ink(drawing, scale) ^ QTransform::fromScale(scale, scale).map(pixels), QRegion())
                << what << " at " << scale;
}

TEST(Canvas, SlantedLinesOmitTheirLastPointAndMeetStraightOnes)
{
    EXPECT_EQ(Ink([](Canvas& c) { c.DrawLine(2, 2, 5, 5); }), Pixels({{2, 2, 1, 1}, {3, 3, 1, 1}, {4, 4, 1, 1}}));
    const QPoint level[] = {{2, 7}, {20, 7}, {40, 7}};
    for (const qreal scale : {1.0, 1.5, 2.0}) {
        const QRect stroked = Ink([&](Canvas& c) { c.DrawPolyline(level); }, scale).boundingRect();
        const QRect filled = Ink([](Canvas& c) { c.DrawLine(2, 7, 40, 7); }, scale).boundingRect();
        EXPECT_EQ(stroked.topLeft(), filled.topLeft()) << scale;
        EXPECT_EQ(stroked.height(), filled.height()) << scale;
    }
}

TEST(Canvas, AtAFractionalScaleLinesAreEquallyThickAndFillsLeaveNoGaps)
{
    for (int x = 10; x < 14; ++x)
        EXPECT_EQ(Ink([x](Canvas& c) { c.DrawLine(x, 0, x, 10); }, 1.5).boundingRect().width(), 1);
    const auto tiles = [](Canvas& c) {
        for (int x = 0; x < 30; x += 3)
            c.FillSolid({x, 0, 3, 2}, Qt::red);
    };
    EXPECT_EQ(Ink(tiles, 1.5), QRegion(0, 0, 45, 3));
}

TEST(Canvas, LeavesACallersPainterAsItWas)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(10, 10);
    painter.scale(3, 3);
    const QTransform before = painter.transform();
    Canvas(painter).DrawLineEx(1, 1, 3, 1, {Qt::red});
    EXPECT_EQ(painter.transform(), before);
    EXPECT_EQ(image.pixelColor(13, 15), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(19, 15), QColor(Qt::black));
}

TEST(Canvas, TextStaysInItsCellAndMeasuresTheSameAtEveryScale)
{
    for (const KitFont font : {KitFont::Report, KitFont::Chart, KitFont::Small}) {
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            QSize extent;
            const QRect ink = Ink(
                                  [&](Canvas& c) {
                                      c.SelectFont(font);
                                      extent = c.PrintTextRight(10, 20, Qt::red, 150, "  浦发银行 8.05%  ");
                                  },
                                  scale)
                                  .boundingRect();
            EXPECT_EQ(extent, g_drawKit.GetFont(font).Extent(u"浦发银行 8.05%"));
            const QRectF cell(QPointF(160 - extent.width(), 20) * scale, QSizeF(extent) * scale);
            EXPECT_TRUE(cell.adjusted(-1, -1, 1, 1).contains(ink)) << int(font) << " at " << scale;
            EXPECT_GT(ink.width(), cell.width() - 4 * scale);
        }
    }
}

TEST(Canvas, NarrowTextAdvancesByBytesAndLongTextIsWrappedElidedOrClipped)
{
    const CellFont& font = g_drawKit.GetFont("宋体", 12);
    Draw([&](Canvas& c) {
        c.SelectFont(font);
        EXPECT_EQ(c.PrintTextNarrow(0, 0, Qt::red, "万  科Ａ").width(), 48);
        EXPECT_EQ(c.PrintTextNarrow(0, 0, Qt::red, ""), QSize(0, 12));
        EXPECT_EQ(c.PrintTextInRect({0, 0, 99, 99}, Qt::red, 0, " 累\r\n计 "), QSize(12, 24));
    });
    EXPECT_EQ(font.Wrapped("上海证券交\n易所", 30), QStringList({"上海", "证券", "交", "易所"}));
    EXPECT_EQ(font.Elided("上海证券交易所", 40), "上海…");
    // Never wider than the room: the ellipsis alone, then nothing.
    EXPECT_EQ(font.Elided("600000", font.Width(u"6…") - 1), "…");
    EXPECT_EQ(font.Elided("600000", font.Width(u"…") - 1), "");
    const QRect box(10, 10, 20, 8);
    EXPECT_TRUE(box.contains(
        Ink([&](Canvas& c) { c.PrintTextInRect(box, Qt::red, Qt::AlignCenter, "上海证券"); }).boundingRect()));
}

TEST(Canvas, NumbersAreFormattedDecoratedAndColoured)
{
    using enum NumberDecoration;
    const std::tuple<float, int, NumberDecoration, const char*> cases[] = {
        {123.456F, 2, None, "123.46"}, {123.456F, 2, Percent, "123.5%"}, {123.456F, 2, Sign, "+123.5"},
        {0.00005F, 2, Sign, "0.00"},   {-1.5F, 3, Sign, "-1.500"},       {7.4F, 0, None, "7"},
        {7.4F, 9, None, "7.40"}};
    for (const auto& [value, decimals, decoration, text] : cases)
        EXPECT_EQ(FormatNumber(value, decimals, decoration), text);
    EXPECT_EQ(FormatNumber(-FLT_MAX, 5).size(), 46);
    EXPECT_EQ(PriceColor(1.001F, 1), SchemeColor(ColorSlot::Up));
    EXPECT_EQ(PriceColor(0.999F, 1), SchemeColor(ColorSlot::DownText));
    EXPECT_EQ(PriceColor(1.000005F, 1), SchemeColor(ColorSlot::Unchanged));
}

TEST(DrawKit, ANewSchemeReachesPensFontsAndLivingFollowers)
{
    const CellFont& before = g_drawKit.GetFont(KitFont::Report);
    int calls = 0;
    QObject living;
    g_drawKit.FollowScheme(&living, [&] { ++calls; });
    g_drawKit.FollowScheme(std::make_unique<QObject>().get(), [&] { calls += 10; });

    const QScopedValueRollback settings(g_settings);
    const QScopedValueRollback colors(g_activeColors, BuildBuiltinScheme(BuiltinScheme::SeaBlue));
    g_settings.reportFont.size = 24;
    g_settings.boldZstLine = true;
    g_drawKit.ApplyScheme();

    EXPECT_EQ(calls, 12);
    EXPECT_EQ(g_drawKit.GetFont(KitFont::Report).Height(), 24);
    EXPECT_EQ(before.Height(), 16);
    EXPECT_EQ(g_drawKit.GetPen(KitPen::Indicator1).width, 2);
    EXPECT_EQ(g_drawKit.GetPen(KitPen::GridSelection).color, FromColorRef(0x00C8C8));
    EXPECT_EQ(g_drawKit.GetFill(KitFill::Background), FromColorRef(0x5E0000));
}

TEST(ChartGeometry, ClipsSegmentsAndMeasuresDistances)
{
    const QRect clip(QPoint(10, 10), QPoint(50, 30));
    EXPECT_EQ(ClipLine({0, 0, 60, 60}, clip), QLine(10, 10, 30, 30));
    EXPECT_EQ(ClipLine({60, 20, 20, 20}, clip), QLine(50, 20, 20, 20));
    EXPECT_EQ(ClipLine({INT_MIN, 20, INT_MAX, 20}, clip), QLine(10, 20, 50, 20));
    for (const QLine outside : {QLine(0, 0, 5, 40), QLine(0, 40, 60, 40), QLine(0, 15, 15, 0)})
        EXPECT_FALSE(ClipLine(outside, clip));
    EXPECT_DOUBLE_EQ(GetPointLineDistance({3, 4}, {0, 0}, {0, 0}), 5);
    EXPECT_DOUBLE_EQ(GetPointLineDistance({90, 7}, {0, 2}, {10, 2}), 5);
}

TEST(FieldList, SharesLinesSkipsEmptyValuesAndStopsAtTheBottom)
{
    const float none = std::bit_cast<float>(0xF8F8F8F8);
    const field_row rows[] = {{"现价", FieldKind::Price, FieldColumn::Left, 0, 8.5F},
                              {"今开", FieldKind::Price, FieldColumn::Right, 0, none},
                              {},
                              {"总量", FieldKind::Volume, FieldColumn::Right, 1200},
                              {"外盘", FieldKind::UpVolume, FieldColumn::Right, 700}};
    int end = 0;
    const QRegion ink = Ink([&](Canvas& c) { end = DrawFieldList(c, {200, 10, 69, 20, 4}, rows, 2, 8); });
    EXPECT_EQ(end, 54);
    EXPECT_TRUE(ink.intersects(QRect(70, 10, 28, 16)));
    EXPECT_FALSE(ink.intersects(QRect(140, 10, 60, 16)));
    EXPECT_TRUE(ink.intersects(QRect(199, 31, 1, 1)));
    EXPECT_LT(ink.boundingRect().bottom(), 54);
}

TEST(FieldList, AVolumeRatioHasThePercentsDecimalsAndColourButNoSign)
{
    // The value stands right of the caption, in the right half.
    const auto valueInk = [](FieldKind kind) {
        const field_row rows[] = {{"量比", kind, FieldColumn::Right, 0, 1.5F}};
        const QRegion ink = Ink([&](Canvas& c) { DrawFieldList(c, {200, 0, 40, 20, 4}, rows, 3, 8); });
        return ink.intersected(QRect(150, 0, 50, 40)).boundingRect();
    };
    const QRect ratio = valueInk(FieldKind::Ratio);
    EXPECT_EQ(ratio.right(), valueInk(FieldKind::ChangePercent).right());
    EXPECT_GT(ratio.left(), valueInk(FieldKind::ChangePercent).left()); // no percent sign
    EXPECT_GT(ratio.left(), valueInk(FieldKind::Number).left());        // not the price's three decimals
}
