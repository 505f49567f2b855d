#include "support/ui.h"
#include "trading/controls/list/query_list_ctrl.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// Two rows with boxes, the second disabled; a plain, a clickable and a link column.
class QueryListTest : public testing::Test {
protected:
    QueryListTest()
    {
        m_list.SetColumns({{.title = "代码", .mark = ColumnMark::Text},
                           {.title = "数量", .clickable = true},
                           {.title = "详情", .link = true}});
        m_list.SetRows({{.cells = {"600036", "100", "查看"}, .key = 1, .checked = false},
                        {.cells = {"000001", "200", "查看"}, .key = 2, .checked = false, .enabled = false}});
        m_list.resize(400, 200);
        ShowAndActivate(m_list);
    }

    void ClickCell(int row, int column)
    {
        const QPoint centre = m_list.visualRect(m_list.model()->index(row, column)).center();
        QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, centre);
    }

    CQueryListCtrl m_list;
};

TEST_F(QueryListTest, ClicksReachOnlyEnabledRowsAndLinksSelectNothing)
{
    struct Case {
        int row, column;
        int cellClicks, linkClicks, selected;
        bool checked;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, true},   // the box toggles, the row is selected
        {0, 1, 1, 0, -1, false}, // clickable: reported, nothing selected
        {0, 2, 0, 1, -1, false}, // link: the same, as a link
        {1, 0, 0, 0, -1, false}, // a disabled row's box stays
        {1, 1, 0, 0, -1, false}, // and none of its cells is reported
        {1, 2, 0, 0, -1, false},
    };
    for (const Case& test : cases) {
        m_list.clearSelection();
        m_list.SetRowCheck(test.row, false);
        QSignalSpy cellClicks(&m_list, &CQueryListCtrl::CellClicked);
        QSignalSpy linkClicks(&m_list, &CQueryListCtrl::LinkClicked);
        QSignalSpy checks(&m_list, &CQueryListCtrl::CheckChanged);
        ClickCell(test.row, test.column);
        const QString where = QString("row %1, column %2").arg(test.row).arg(test.column);
        EXPECT_EQ(cellClicks.count(), test.cellClicks) << where.toStdString();
        EXPECT_EQ(linkClicks.count(), test.linkClicks) << where.toStdString();
        if (test.linkClicks == 1) {
            EXPECT_EQ(linkClicks.first(), (QVariantList{test.row, test.column}));
        }
        EXPECT_EQ(m_list.GetSelectedRow(), test.selected) << where.toStdString();
        EXPECT_EQ(m_list.Row(test.row).checked, test.checked) << where.toStdString();
        EXPECT_EQ(checks.count(), test.checked ? 1 : 0) << where.toStdString();
    }
}

TEST_F(QueryListTest, KeysAndDoubleClicksPassOverADisabledRow)
{
    QSignalSpy doubleClicks(&m_list, &CQueryListCtrl::RowDoubleClicked);
    QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, {}, m_list.visualRect(m_list.model()->index(1, 0)).center());
    EXPECT_EQ(doubleClicks.count(), 0);

    m_list.selectRow(0);
    QTest::keyClick(&m_list, Qt::Key_Down);
    EXPECT_EQ(m_list.GetSelectedRow(), 0);
    m_list.selectRow(1);
    QTest::keyClick(&m_list, Qt::Key_Space);
    EXPECT_EQ(m_list.Row(1).checked, false);
}

TEST_F(QueryListTest, DisabledSortingKeepsTheGivenOrder)
{
    const auto codes = [&] { return QStringList{m_list.GetCellText(0, 0), m_list.GetCellText(1, 0)}; };
    QHeaderView& header = m_list.Header();
    const auto clickTitle = [&] {
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, {header.sectionViewportPosition(0) + 5, 5});
    };
    clickTitle();
    EXPECT_EQ(codes(), (QStringList{"000001", "600036"}));

    m_list.DisableSorting(true);
    m_list.SetRows({{.cells = {"600036", "1", ""}, .key = 1}, {.cells = {"000001", "2", ""}, .key = 2}});
    // The titles take no clicks: the mark shows no sort that the rows do not have.
    QSignalSpy sorts(&m_list.Header(), &CXHeaderCtrl::SortChanged);
    clickTitle();
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, {header.sectionViewportPosition(1) + 10, 5});
    EXPECT_EQ(codes(), (QStringList{"600036", "000001"}));
    EXPECT_EQ(sorts.count(), 0);
    EXPECT_EQ(m_list.Header().Sort()->order, Qt::AscendingOrder);
}

// Only a column that the page marked orders the rows: an unmarked one compares all its cells equal.
TEST_F(QueryListTest, AnUnmarkedColumnKeepsTheGivenOrder)
{
    for (const auto& [column, first] : {std::pair{list_column{.title = "数量"}, "9"},
                                        {list_column{.title = "数量", .mark = ColumnMark::Text}, "10"}}) {
        m_list.SetColumns({column});
        m_list.SetRows({{.cells = {"9"}, .key = 1}, {.cells = {"10"}, .key = 2}});
        QHeaderView& header = m_list.Header();
        const QPoint title(header.sectionSize(0) / 2, 5);
        QTest::mouseDClick(header.viewport(), Qt::LeftButton, {}, title);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, title);
        ASSERT_EQ(m_list.Header().Sort()->order, Qt::AscendingOrder);
        EXPECT_EQ(m_list.GetCellText(0, 0), first) << int(column.mark);
    }
}

TEST_F(QueryListTest, RulesItsCellsInTheListsGrey)
{
    m_list.clearSelection();
    const QImage picture = m_list.viewport()->grab().toImage();
    const QRect cell = m_list.visualRect(m_list.model()->index(0, 1));
    EXPECT_EQ(picture.pixelColor(cell.center().x(), cell.bottom()), QColor(0x9C, 0x9C, 0x9C));
    EXPECT_EQ(picture.pixelColor(cell.right(), cell.center().y()), QColor(0x9C, 0x9C, 0x9C));
}

// A title takes a click from 3 pixels inside its edges: nearer, the click is for the divider.
TEST(ListHeader, AClickNearADividerSortsNothing)
{
    CQueryListCtrl list;
    list.SetColumns({{.title = "代码", .mark = ColumnMark::Text}, {.title = "名称", .mark = ColumnMark::Text}});
    list.resize(400, 200);
    ShowAndActivate(list);
    CXHeaderCtrl& header = list.Header();
    const int divider = header.sectionViewportPosition(1); // the first pixel of the second title
    const int end = divider + header.sectionSize(1);
    for (const auto& [x, sorted] : {std::pair{0, -1},
                                    {2, -1},
                                    {3, 0},
                                    {divider - 4, 0},
                                    {divider - 3, -1},
                                    {divider - 1, -1},
                                    {divider, -1},
                                    {divider + 2, -1},
                                    {divider + 3, 1},
                                    {end - 4, 1},
                                    {end - 3, -1}}) {
        QTest::mouseDClick(header.viewport(), Qt::LeftButton, {}, {divider / 2, 5});
        ASSERT_FALSE(header.Sort()) << x;
        QSignalSpy sorts(&header, &CXHeaderCtrl::SortChanged);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, {x, 5});
        EXPECT_EQ(sorts.count(), sorted < 0 ? 0 : 1) << x;
        EXPECT_EQ(header.Sort() ? header.Sort()->column : -1, sorted) << x;
    }
}

// The colours of a page hold until the system's change, which every header takes.
TEST(ListHeader, TakesThePagesColoursUntilTheSystemsChange)
{
    const QPalette system = QApplication::palette();
    CQueryListCtrl list;
    list.SetColumns({{.title = "代码"}});
    list.resize(400, 200);
    ShowAndActivate(list);
    CXHeaderCtrl& header = list.Header();
    const auto backgroundAfterTitles = [&] {
        const QImage picture = header.viewport()->grab().toImage();
        return picture.pixelColor(header.length() + 20, picture.height() / 2);
    };
    header.SetBkColor(QColor(0x20, 0x40, 0x60));
    header.SetTextColor(Qt::red);
    EXPECT_EQ(backgroundAfterTitles(), QColor(0x20, 0x40, 0x60));

    QPalette changed = system;
    changed.setColor(QPalette::Button, QColor(0x60, 0x40, 0x20));
    QApplication::setPalette(changed);
    EXPECT_EQ(backgroundAfterTitles(), QColor(0x60, 0x40, 0x20));
    QApplication::setPalette(system);
}

} // namespace

namespace {

int ColumnsWidth(const CQueryListCtrl& list)
{
    int width = 0;
    for (int column = 0; column < list.model()->columnCount(); ++column)
        width += list.columnWidth(column);
    return width;
}

} // namespace

// A list a little too narrow for its columns, as the trading bar's on a small screen, closes up their margins so that
// the last one shows whole; one that has room keeps them, and one far too narrow scrolls with them as they were.
TEST(QueryList, ClosesUpTheColumnsWhereThatShowsTheLastWhole)
{
    CQueryListCtrl list;
    list.SetColumns({{.title = "埋单日期"}, {.title = "股票代码"}, {.title = "交易数量"}, {.title = "发出状态"}});
    list.SetRows({{.cells = {"20261231", "600000", "700", "未发送"}, .key = 0, .checked = false}});
    list.resize(800, 200);
    ShowAndActivate(list);
    const int roomy = ColumnsWidth(list);
    ASSERT_LT(roomy, list.viewport()->width());

    list.resize(list.width() - list.viewport()->width() + roomy - 20, 200);
    QCoreApplication::processEvents();
    EXPECT_LE(ColumnsWidth(list), list.viewport()->width());
    EXPECT_GT(ColumnsWidth(list), roomy - 40);
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);

    list.resize(100, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(ColumnsWidth(list), roomy);

    list.resize(800, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(ColumnsWidth(list), roomy);
}

// Too narrow for its titles on one line, even closed up, but not on two: the titles break, every column shows whole
// beside room for a scroll bar, and they take one line again once the list is wide.
TEST(QueryList, BreaksItsTitlesWhereOnlyTwoLinesShowEveryColumn)
{
    CQueryListCtrl list;
    // A font that advances by fractions of a pixel, as every font does on a scaled screen: one in which the widest
    // cell ends less than half a pixel into its last, which rounding would drop.
    QFont font = list.font();
    const auto fraction = [&] {
        const qreal width = QFontMetricsF(font).horizontalAdvance("F0001");
        return width - std::floor(width);
    };
    for (qreal size = 8; size < 12 && !(fraction() > 0.05 && fraction() < 0.45); size += 0.1)
        font.setPointSizeF(size);
    ASSERT_GT(fraction(), 0.05);
    ASSERT_LT(fraction(), 0.45);
    list.setFont(font);
    list.SetColumns({{.title = "埋单日期"}, {.title = "申报手数"}, {.title = "交易所"}, {.title = "发出状态"}});
    list.SetRows({{.cells = {"1", "2", "3", "F0001"}, .key = 0}});
    list.resize(800, 200);
    ShowAndActivate(list);
    const int roomy = ColumnsWidth(list);
    const int oneLine = list.horizontalHeader()->height();
    const QFontMetrics titles(list.Header().GetFont());

    list.resize(list.WidthShowingEveryColumn(), 200);
    QCoreApplication::processEvents();
    EXPECT_GE(list.horizontalHeader()->height(), oneLine + titles.height() - 2);
    EXPECT_LE(ColumnsWidth(list), list.viewport()->width());
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    for (int column = 0; column < 4; ++column)
        EXPECT_GE(list.columnWidth(column), titles.horizontalAdvance("日期")) << column;
    // The widest cell keeps a margin on each side, whatever fraction its text ends in.
    EXPECT_GE(list.columnWidth(3), std::ceil(QFontMetricsF(font).horizontalAdvance("F0001")) + 6);
    EXPECT_LT(list.WidthShowingEveryColumn(), roomy);

    list.resize(800, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.horizontalHeader()->height(), oneLine);
    EXPECT_EQ(ColumnsWidth(list), roomy);
}

// A title breaks where its lines are the most even, the first the longer, and never within a word of letters or
// digits nor within brackets; one too short, or a single word, stays whole.
TEST(ListHeader, BreaksATitleBetweenCharactersAndWordsOnly)
{
    CXHeaderCtrl header(nullptr);
    const QFontMetricsF metrics(header.GetFont());
    const auto width = [&](const char* text) { return int(std::ceil(metrics.horizontalAdvance(text))); };
    const struct {
        const char* title;
        const char* widerLine;
    } cases[] = {{"发出状态", "发出"},     {"交易所", "交易"},    {"ETF代码", "代码"}, {"序号", "序号"},
                 {"Code", "Code"},         {"可用 资金", "资金"}, {"ETF申购", "申购"}, {"ETFS", "ETFS"},
                 {"交易量(股)", "量(股)"}, {"价格(元)", "价格"}};
    for (const auto& [title, widerLine] : cases) {
        EXPECT_EQ(header.TitleWidth(title, true), width(widerLine)) << title;
        EXPECT_EQ(header.TitleWidth(title, false), width(title)) << title;
    }
}
