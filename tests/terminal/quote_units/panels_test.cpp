#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_units/panels/depth_units.h"
#include "terminal/quote_units/panels/hq_unit.h"
#include "terminal/quote_units/panels/panel_painters.h"
#include "terminal/quote_units/panels/panel_sheet.h"
#include "terminal/quote_units/unit_host.h"

#include <set>

using namespace std::chrono_literals;
using enum UnitType;

namespace {

using PanelTest = QuoteUnitTest;

OrderBook Book(std::vector<BookLevel> bids, float bestAsk)
{
    OrderBook book;
    book.bids = std::move(bids);
    book.asks = {{bestAsk, 1}};
    return book;
}

TEST(OrderBook, ChangesFollowThePriceNotTheLevel)
{
    const OrderBook old = Book({{10.00F, 50}, {9.99F, 80}}, 10.02F);
    const OrderBook now = Book({{10.01F, 7}, {10.00F, 20}}, 10.02F);
    const OrderBook auction = Book({{10.02F, 9}}, 10.02F);
    EXPECT_EQ(VolumeChange(old, now, BookSide::Bid, 0), 7);
    EXPECT_EQ(VolumeChange(old, now, BookSide::Bid, 1), -30);
    EXPECT_EQ(VolumeChange({}, now, BookSide::Bid, 0), 0);
    EXPECT_EQ(VolumeChange(auction, now, BookSide::Bid, 0), 0);
    EXPECT_EQ(VolumeChange(old, auction, BookSide::Bid, 0), 0);
}

TEST_F(PanelTest, DerivesAShareFiguresEvenInTheAuction)
{
    stock_code_record stock = *g_stockTable->GetRecord(AnyIndex("600000"));
    stock.base.finance = {.zgb = 1000, .jzc = 3000, .jly = 250};
    stock.base.reportMonths = 6;
    stock.tradableShares = 500;
    quote_snapshot quote{};
    quote.prevClose = 10;
    quote.volume = 1000;
    quote.bidPrice[0] = quote.askPrice[0] = 10.5F;
    quote.bidVolume[0] = 300;
    quote.askVolume[4] = 100;

    const panel_values values = ComputePanelValues(stock, quote);
    EXPECT_FLOAT_EQ(values.changePercent, 5);
    EXPECT_FLOAT_EQ(values.book.Ratio(), 50);
    EXPECT_FLOAT_EQ(values.priceEarnings, 21);
    EXPECT_FLOAT_EQ(values.turnover, 2);
    EXPECT_FLOAT_EQ(values.netAssets, 3);
    EXPECT_FLOAT_EQ(values.upperLimit, 11);
    stock.base.reportMonths = 0;
    EXPECT_EQ(ComputePanelValues(stock, quote).priceEarnings, 0);
}

TEST_F(PanelTest, FollowsTheMarketExceptWhileItFollowsACursor)
{
    CHqUnit& panel = Open<CHqUnit>(HQ_UNIT, 0, AnyIndex("600000"), {0, 0, 188, 420});
    const auto volume = [&] { return uint32_t(panel.Values().quote.volume); };
    const uint32_t first = volume();
    EXPECT_GT(first, 0U);
    Trade(300s);
    EXPECT_GT(volume(), first);
    SendMsg(&panel, UM_SYNC_POSITION, 600);
    EXPECT_EQ(volume(), 0U);
    SendMsg(&panel, UM_SYNC_CURSOR_MODE, 0);
    EXPECT_GT(volume(), first);
}

// Between its request and its answer the ten levels and the order queues show the book as it was asked for.
TEST_F(PanelTest, TheDeepBookUnitsFollowPushedQuotesOnlyAfterTheirOwnAnswer)
{
    const StockIndex stock = AnyIndex("600000");
    const stock_code_record& record = *g_stockTable->GetRecord(stock);
    for (const UnitType type : {HQ10_UNIT, QUEUE_UNIT}) {
        CUnit& unit = Open<CUnit>(type, 0, stock, {0, 0, 188, 480});
        const auto push = [&] {
            quote_snapshot quote = g_stockTable->GetQuote(&record);
            quote.bidVolume[0] += 700;
            g_stockTable->SetQuote(record.market, record.position, quote);
            SendMsg(&unit, UM_STOCK_PUSHED, stock);
            return unit.grab().toImage();
        };
        const struct {
            const char* when;
            bool answered;
            bool shown;
        } cases[] = {
            {"after the answer", true, true}, {"before the answer", false, false}, {"once answered", true, true}};
        for (const auto& [when, answered, shown] : cases) {
            if (answered)
                Settle();
            else
                SendMsg(&unit, UM_REQUEST_DATA, 0);
            const QImage before = unit.grab().toImage();
            EXPECT_EQ(push() != before, shown) << when << ", unit type " << int(type);
        }
    }
}

// The head of a queue: the price, the level's volume and the count of its orders, each right-aligned in its cell:
// the volume's ends a quarter of the room from the middle, five pixels on; the count's, five pixels past its quarter.
TEST_F(PanelTest, TheHeadOfAnOrderQueueHasItsCells)
{
    constexpr int kWidth = 188, kRoom = kWidth - 6, kQuarter = kRoom / 4;
    CUnit& unit = Open<CUnit>(QUEUE_UNIT, 0, AnyIndex("600000"), {0, 0, kWidth, 480});
    const QImage image = unit.grab().toImage();
    const auto rightEnd = [&](int before) {
        int end = -1;
        for (int y = 2; y < 2 + 17; ++y)
            for (int x = 1; x < before; ++x)
                if (image.pixelColor(x, y) != SchemeColor(ColorSlot::Background))
                    end = std::max(end, x);
        return end;
    };
    const int volumeEnd = 2 * kRoom / 4 + 5 + kQuarter, countEnd = 3 * kRoom / 4 + kQuarter + 5;
    EXPECT_THAT(rightEnd(volumeEnd + 5), testing::AllOf(testing::Ge(volumeEnd - 5), testing::Lt(volumeEnd)));
    EXPECT_THAT(rightEnd(kWidth - 1), testing::AllOf(testing::Ge(countEnd - 3), testing::Lt(countEnd)));
}

// At the height that it asks for, each side of the queue shows its head and two rows of single orders.
TEST_F(PanelTest, AnOrderQueueAsLowAsItAsksShowsTheFirstRowsOfEachSide)
{
    constexpr int kWidth = 188, kRow = 17;
    CUnit& unit = Open<CUnit>(QUEUE_UNIT, 0, AnyIndex("600000"), {0, 0, kWidth, 480});
    const int height = unit.minimumSizeHint().height();
    ASSERT_GT(height, 0);
    unit.Place({0, 0, kWidth, height});
    const QImage image = unit.grab().toImage();
    const auto drawn = [&](int top) {
        for (int y = top; y < top + kRow; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (image.pixelColor(x, y) != SchemeColor(ColorSlot::Background))
                    return true;
        return false;
    };
    const int half = height / 2;
    for (const int side : {0, half})
        for (const int row : {1, 2}) {
            const int top = side + 2 + row * kRow + 1;
            EXPECT_LE(top + kRow, side + half) << "side at " << side << ", row " << row;
            EXPECT_TRUE(drawn(top)) << "side at " << side << ", row " << row;
        }
}

// In a wide unit the head's cells are those of its quarters; in a narrow one no figure runs into the one before it.
TEST(OrderQueue, TheFiguresOfItsHeadNeverRunTogether)
{
    const struct {
        int width, caption, price, volume, count;
        int priceEnd, volumeEnd;
    } cases[] = {
        {188, 26, 28, 28, 30, 85, 141}, // the quarters' cells
        {137, 26, 35, 28, 22, 67, 102}, // a price moved right, off the caption
        {137, 26, 27, 28, 40, 59, 92},  // a volume ending sooner before a long count
        {100, 26, 50, 20, 0, 52, 75},   // a price cut before the volume
    };
    for (const auto& [width, caption, price, volume, count, priceEnd, volumeEnd] : cases) {
        const QueueHeadCells cells = LayOutQueueHead(width, caption, price, volume, count);
        EXPECT_EQ(cells.priceFrom, kQueueCaptionLeft + caption + PanelSheet::kGap) << width;
        EXPECT_EQ(cells.priceEnd, priceEnd) << width;
        EXPECT_EQ(cells.volumeFrom, priceEnd + PanelSheet::kGap) << width;
        EXPECT_EQ(cells.volumeEnd, volumeEnd) << width;
        EXPECT_EQ(cells.countLeft + cells.countWidth, 3 * (width - 6) / 4 + (width - 6) / 4 + 5) << width;
    }
}

// The rows under the head: five cells of a fifth of the room, and in a narrow unit a figure that would reach the one
// before it shows shorter or cut rather than run into it.
TEST(OrderQueue, TheFiguresOfItsRowsKeepAGap)
{
    for (const int width : {188, 172, 137, 120, 100}) {
        const int share = (width - 2) / kQueueColumns;
        for (int column = 0; column < kQueueColumns; ++column) {
            const QueueRowCell cell = LayOutQueueRow(width, column);
            EXPECT_EQ(cell.left, column * (width - 2) / kQueueColumns + 1) << width;
            EXPECT_EQ(cell.width, share) << width;
            if (column == 0) {
                EXPECT_EQ(cell.from, cell.left) << width;
                continue;
            }
            const QueueRowCell before = LayOutQueueRow(width, column - 1);
            EXPECT_GE(cell.from, before.left + before.width + PanelSheet::kGap) << width << " column " << column;
            EXPECT_LT(cell.from, cell.left + cell.width) << width;
        }
    }
}

TEST_F(PanelTest, TheIndexOfBothMarketsSumsThem)
{
    Open<CHqUnit>(HQ_UNIT, 0, AnyIndex("399300"));
    Trade(60s);
    const float shanghai = ComputeIndexValues(IndexScope::Shanghai).classAmounts[0];
    const float shenzhen = ComputeIndexValues(IndexScope::Shenzhen).classAmounts[0];
    EXPECT_GT(std::min(shanghai, shenzhen), 0);
    EXPECT_FLOAT_EQ(ComputeIndexValues(IndexScope::Both).classAmounts[0], shanghai + shenzhen);
}

TEST_F(PanelTest, EveryKindOfSecurityFitsEveryLayout)
{
    std::map<int, StockIndex> kinds{{-1, AnyIndex("999999")}, {-2, kNoStock}};
    for (StockIndex stock = g_stockTable->GetStockCount(); stock-- > 0;)
        if (!IsIndexRecord(g_stockTable->GetRecord(stock)))
            kinds[int(GetSecurityKind(g_stockTable->GetRecord(stock)))] = stock;
    for (const stock_code_record& record : g_stockTable->DsRecords())
        kinds.emplace(record.market + 100, g_stockTable->GetIndex(&record));

    for (const auto& [kind, stock] : kinds)
        for (const UnitType type : {HQ_UNIT, LOWHQ_UNIT, HQ10_UNIT, QUEUE_UNIT, STURN_UNIT}) {
            CUnit& unit = Open<CUnit>(type, 0, stock, {0, 0, 188, 480});
            for (const int style : {0, 1, 2}) {
                g_settings.bigHq = style == 1;
                g_settings.pillarBsChart = style == 2;
                unit.Invalidate();
                EXPECT_FALSE(unit.grab().isNull());
                EXPECT_LE(unit.sizeHint().height(), 480) << kind;
            }
        }
}

// A panel lower than its rows shows the rows that fit whole, and no cut half of the next.
TEST_F(PanelTest, LeavesOutARowThatTheBottomWouldCut)
{
    constexpr int kHeight = 30;
    const auto painted = [](int rowTop) {
        QImage image(188, kHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        const QImage blank = image.copy();
        {
            Canvas canvas(&image);
            PanelSheet sheet(canvas, image.width(), 2, 8.16F);
            sheet.bottom = kHeight;
            sheet.y = rowTop;
            sheet.Row(LevelCaption(BookSide::Bid, 3), sheet.Price(8.03F));
        }
        return image != blank;
    };
    EXPECT_TRUE(painted(0));
    EXPECT_FALSE(painted(kHeight - 8));
}

TEST_F(PanelTest, AShortPanelEndsOnItsLastWholeRow)
{
    constexpr QRgb kBlank = 0xff000000;
    const auto inkedRows = [](const QImage& image) {
        std::set<int> rows;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kBlank)
                    rows.insert(y);
        return rows;
    };
    for (const int bottom : {40, 47, 52, 57}) {
        QImage image(188, 80, QImage::Format_RGB32);
        image.fill(kBlank);
        Canvas canvas(&image);
        PanelSheet sheet(canvas, image.width(), 2, 10);
        sheet.bottom = bottom;
        for (int row = 0; row < 4; ++row)
            sheet.Row("现价", sheet.Price(10.5F), "今开", sheet.Price(9.5F));
        const int wholeRows = (bottom - canvas.Font().Height()) / sheet.rowHeight + 1;
        const std::set<int> inked = inkedRows(image);
        ASSERT_FALSE(inked.empty()) << bottom;
        EXPECT_LE(*inked.rbegin(), bottom) << bottom;
        EXPECT_GE(*inked.rbegin(), (wholeRows - 1) * sheet.rowHeight) << bottom;
    }
}

// The ten levels in a column lower than they are end on their last whole row too: below it only the unit's frame.
TEST_F(PanelTest, TenLevelsLowerThanTheirRowsEndOnTheLastWholeOne)
{
    constexpr int kWidth = 188, kRowHeight = 18, kWholeRows = 5, kHeight = 1 + kWholeRows * kRowHeight + 9;
    CUnit& unit = Open<CUnit>(HQ10_UNIT, 0, AnyIndex("600000"), {0, 0, kWidth, kHeight});
    const QImage image = unit.grab().toImage();
    const auto inked = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 1; x < kWidth - 1; ++x)
                if (image.pixelColor(x, y) != SchemeColor(ColorSlot::Background))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(1 + (kWholeRows - 1) * kRowHeight, 1 + kWholeRows * kRowHeight));
    EXPECT_FALSE(inked(1 + kWholeRows * kRowHeight, kHeight - 1));
}

TEST_F(PanelTest, SeatListsShowTheBrokersQueuedOnEachSideOfAHongKongShare)
{
    const auto records = g_stockTable->DsRecords();
    const auto hongKong = std::ranges::find(records, MarketCategory::HongKong, &stock_code_record::category);
    ASSERT_NE(hongKong, records.end());
    const StockIndex share = g_stockTable->GetIndex(&*hongKong);
    auto& buyers = Open<CBTurnUnit>(BTURN_UNIT, 0, share, {0, 0, 188, 300});
    auto& sellers = Open<CBTurnUnit>(STURN_UNIT, 0, share, {0, 300, 188, 300}, 0, 1);

    // A level, then the seats queued there: a number in seven characters and the broker's name.
    const QRegularExpression level(R"(^[+-][1-5]$)"), seat(R"(^\d{4}   \S+$)");
    for (CBTurnUnit* unit : {&buyers, &sellers}) {
        const QStringList& lines = unit->Lines();
        ASSERT_GT(lines.size(), 1);
        EXPECT_TRUE(level.match(lines[0]).hasMatch()) << lines[0].toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(level.match(line).hasMatch() || seat.match(line).hasMatch()) << line.toStdString();
        EXPECT_TRUE(std::ranges::any_of(lines, [&](const QString& line) { return seat.match(line).hasMatch(); }));
        EXPECT_FALSE(unit->grab().isNull());
    }
    EXPECT_TRUE(buyers.Lines()[0].startsWith('-'));
    EXPECT_TRUE(sellers.Lines()[0].startsWith('+'));
    EXPECT_EQ(Servers().Ext().Received(9218).size(), 2U);

    SendMsg(&buyers, UM_SET_STOCK, AnyIndex("600000"));
    buyers.Reload();
    Settle();
    EXPECT_TRUE(buyers.Lines().isEmpty());
    EXPECT_EQ(Servers().Ext().Received(9218).size(), 2U);
}

} // namespace

TEST(PanelRows, AFigureInANarrowPanelIsCutBeforeItsCaption)
{
    const auto paint = [](const PanelFigure& figure) {
        QImage picture(120, 20, QImage::Format_RGB32);
        picture.fill(Qt::black);
        Canvas canvas(&picture);
        PanelSheet sheet(canvas, picture.width(), 2, 10);
        sheet.Row("总量", figure, {}, {});
        return picture;
    };
    const QImage captionOnly = paint({});
    const QImage withFigure = paint({"123456789万", Qt::yellow});
    QImage scratch(1, 1, QImage::Format_RGB32);
    Canvas measure(&scratch);
    measure.SelectFont(KitFont::Message);
    const int captionEnd = 3 + measure.Font().Width(u"总量");
    EXPECT_EQ(withFigure.copy(0, 0, captionEnd + 1, 20), captionOnly.copy(0, 0, captionEnd + 1, 20));
    EXPECT_NE(withFigure, captionOnly);
    // Padding, as printf widths give it, takes no room.
    EXPECT_EQ(paint({"     0.05%", Qt::yellow}), paint({"0.05%", Qt::yellow}));
}

// The index layout gives its figures the right half of the panel: an amount of six digits in 万 shows whole beside its
// caption, at the widths that a panel beside a chart has at the scales of 1 and 1.5.
TEST(PanelRows, AnIndexPanelShowsItsAmountsInWanWhole)
{
    constexpr QRgb kBlank = 0xff000000;
    panel_values values;
    values.quote.prevClose = values.quote.last = values.quote.open = 3050;
    index_panel_values market;
    market.classAmounts.fill(1557200000); // 155720万
    for (const int width : {160, 188, 220}) {
        QImage painted(width, 19, QImage::Format_RGB32), expected = painted;
        painted.fill(kBlank);
        expected.fill(kBlank);
        {
            Canvas canvas(&painted);
            PanelSheet sheet(canvas, width, 2, 3050);
            PaintIndexPanel(sheet, IndexScope::Shanghai, values, market, false);
        }
        {
            Canvas canvas(&expected);
            PanelSheet sheet(canvas, width, 2, 3050);
            sheet.Caption(3, "Ａ股成交");
            sheet.Put(width / 2 + 3, width / 2 - 6, {"155720万", SchemeColor(ColorSlot::Volume)});
        }
        EXPECT_EQ(painted, expected) << width;
    }
}

TEST(PanelRows, APanelNarrowerThanItsSheetEndsEachFigureAtItsEdge)
{
    constexpr int kSheet = 188, kEdge = 150; // the right cell spans 127-184
    QImage picture(kSheet + 12, 20, QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        Canvas canvas(&picture);
        PanelSheet sheet(canvas, kSheet, 2, 10);
        sheet.edge = kEdge;
        sheet.Row("委比", {"-16.48%", Qt::yellow}, "委差", {"-1234567", Qt::yellow});
    }
    int shown = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const bool figure = picture.pixelColor(x, y).red() > 128 && picture.pixelColor(x, y).blue() < 64;
            shown += figure && x > 120;
            ASSERT_FALSE(figure && x > kEdge) << x;
        }
    EXPECT_GT(shown, 0);
}

// A level's price, volume and change stand apart at every width that a panel can have: the volume in full where it
// fits, else in 万, and cut only where even that would not fit.
TEST(PanelRows, ALevelsFiguresNeverRunIntoEachOther)
{
    struct Case {
        int width;
        uint32_t volume;
        const char* shown; // in full, right-aligned in the volume's cell; none where it is cut
    };
    const Case cases[] = {{158, 99999, "99999"},       {158, 2196230, "219万"},      {188, 2196230, "219万"},
                          {188, 4294967295, nullptr},  {240, 2196230, "2196230"},    {240, 99999999, "9999万"},
                          {300, 99999999, "99999999"}, {300, 4294967295, "429496万"}};
    const auto columns = [](const QImage& picture, auto isInk) {
        std::set<int> inked;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (isInk(picture.pixelColor(x, y)))
                    inked.insert(x);
        return inked;
    };
    const auto price = [](QColor c) { return c.red() > 128 && c.green() > 128 && c.blue() < 64; };
    const auto volume = [](QColor c) { return c.red() < 64 && c.green() > 128 && c.blue() > 128; };
    const auto change = [](QColor c) { return c.red() > 128 && c.green() < 64 && c.blue() > 128; };
    for (const Case& test : cases) {
        const auto paint = [&](auto lay) {
            QImage picture(test.width, 24, QImage::Format_RGB32);
            picture.fill(Qt::black);
            Canvas canvas(&picture);
            PanelSheet sheet(canvas, test.width, 3, 1.2F);
            lay(sheet);
            return picture;
        };
        const QImage picture = paint([&](PanelSheet& sheet) {
            PanelFigure count = CountFigure(test.volume), rise = CountChangeFigure(test.volume);
            count.color = Qt::cyan;
            rise.color = Qt::magenta;
            sheet.BookRow(LevelCaption(BookSide::Ask, 4), {"1.190", Qt::yellow}, count, rise);
        });
        const std::set<int> prices = columns(picture, price), volumes = columns(picture, volume),
                            changes = columns(picture, change);
        const std::string where = std::to_string(test.width) + " " + std::to_string(test.volume);
        ASSERT_FALSE(prices.empty() || volumes.empty() || changes.empty()) << where;
        EXPECT_LT(*prices.rbegin() + 1, *volumes.begin()) << where;
        EXPECT_LT(*volumes.rbegin() + 1, *changes.begin()) << where;
        EXPECT_LT(*changes.rbegin(), test.width) << where;

        const auto alone = [&](const QString& text) {
            return columns(paint([&](PanelSheet& sheet) {
                               sheet.Put(2 * sheet.RightCell() / 3, sheet.CellWidth(), {text, Qt::cyan});
                           }),
                           volume);
        };
        if (test.shown)
            EXPECT_EQ(alone(test.shown), volumes) << where;
        else
            EXPECT_NE(alone(FormatVolume(test.volume)), volumes) << where;
    }
}
