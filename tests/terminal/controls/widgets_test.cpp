#include "libs/skin/gdi_util.h"
#include "platform/clock.h"
#include "platform/wait.h"
#include "support/prompt_script.h"
#include "support/terminal/securities.h"
#include "support/ui.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/tips/mark_tips.h"
#include "terminal/controls/tips/tool_tip.h"
#include "terminal/controls/widgets/buttons.h"
#include "terminal/controls/widgets/date_picker.h"
#include "terminal/controls/widgets/filter_edit.h"
#include "terminal/controls/widgets/hyper_link.h"
#include "terminal/controls/widgets/pie_chart.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/controls/widgets/text_rich_edit.h"
#include "terminal/controls/widgets/view_panel.h"
#include "terminal/core/securities/marks.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>

using namespace std::chrono_literals;

TEST(FilterEdit, KeepsTheAcceptableStartOfAPasteAndDropsRefusedKeys)
{
    using enum CFilterEdit::Mode;
    const std::tuple<CFilterEdit::Mode, const char*, const char*> cases[] = {
        {Any, "a/b", "a/b"},
        {Digits, "12a34", "12"},
        {Digits, "1２", "1"},
        {HexDigits, "0aFg", "0aF"},
        {NoPunctuation, "板块1\"x", "板块1"},
        {NoPunctuationButPoint, "3.5/5", "3.5"},
        {NoPunctuationButPointAndSlash, "3./\\", "3./"}};
    for (const auto& [mode, pasted, kept] : cases) {
        CFilterEdit edit(mode);
        edit.insert(pasted);
        EXPECT_EQ(edit.text(), kept);
        // Digits, typed through an input method, would come as a composition that the field refuses.
        EXPECT_EQ(TakesComposition(edit), mode != Digits && mode != HexDigits);
    }

    CFilterEdit edit(Digits);
    edit.setText("1234");
    edit.setCursorPosition(2);
    QTest::keyClicks(&edit, "x9");
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "1294");
}

TEST(DatePicker, TheCalendarTakesArrowsAtOnceAndEscapeGoesBackToTheDateItOpenedOn)
{
    const std::tuple<std::vector<Qt::Key>, QDate> cases[] = {
        {{Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape}, {2024, 1, 5}},
        {{Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}, {2024, 1, 13}},
        {{Qt::Key_Escape}, {2024, 1, 5}},
    };
    for (const auto& [keys, date] : cases) {
        QDateEdit* picker = MakeDatePicker("date", 20240105);
        ShowAndActivate(*picker);
        for (int opening = 0; opening < 2; ++opening) { // a second time on the date the first left
            picker->setDate({2024, 1, 5});
            QTest::mouseClick(picker, Qt::LeftButton, {}, {picker->width() - 6, picker->height() / 2});
            DeliverEvents();
            const auto* calendar = picker->findChild<QCalendarWidget*>();
            ASSERT_TRUE(calendar && calendar->isVisible());
            ASSERT_TRUE(calendar->isAncestorOf(QApplication::focusWidget()));
            for (const Qt::Key key : keys)
                QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_FALSE(calendar->isVisible());
            EXPECT_EQ(picker->date(), date) << keys.size();
        }
        delete picker;
    }
}

namespace {

struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

TEST(Progress, FillAndPercentCountFromTheLowerBoundAndAFullBarIsBlank)
{
    CProgressWnd window(nullptr, "计算");
    window.SetRange(100, 200, 25);
    window.StepIt();
    EXPECT_EQ(window.windowTitle(), "计算 [25%]");

    CColorProgressCtrl bar;
    bar.resize(100, 16);
    bar.SetRange(100, 200);
    const auto isFilledAt = [&](int x) {
        return bar.grab({x, 8, 1, 1}).toImage().pixelColor(0, 0) != bar.palette().button().color();
    };
    bar.SetPos(125);
    EXPECT_TRUE(isFilledAt(20));
    EXPECT_FALSE(isFilledAt(30));
    bar.SetPos(999);
    EXPECT_FALSE(isFilledAt(20));
}

// A run that lets no events through still sees its bar move, and one that steps through thousands of securities does
// not paint it at each of them: only where the fill grows by a pixel, and no more often than events would get through.
TEST(Progress, ABarSteppedWithoutEventsPaintsOnlyWhereItsFillGrows)
{
    CColorProgressCtrl bar;
    bar.resize(100, 16);
    ShowPainted(bar);
    PaintCount count;
    bar.installEventFilter(&count);
    constexpr int kSteps = 6000;
    bar.SetRange(0, kSteps);
    bar.SetStep(1);
    int changes = 0; // each asks the style for its measures
    QObject::connect(&bar, &QProgressBar::valueChanged, [&] { ++changes; });
    for (int i = 0; i < kSteps / 2; ++i) {
        Clock::Advance(1ms); // a pixel's 61 steps take longer than the interval
        bar.StepIt();
    }
    const int inside = bar.width() - 2;
    EXPECT_GE(count.paints, inside / 2 - 1);
    EXPECT_LE(count.paints, inside / 2 + 2);
    EXPECT_LE(changes, inside / 2 + 1);
    EXPECT_EQ(bar.Percent(), 50);

    // Steps that come faster paint at the interval.
    count.paints = 0;
    for (int i = 0; i < kSteps / 4; ++i) {
        if (i % 100 == 0)
            Clock::Advance(kPumpEventsInterval / 2);
        bar.StepIt();
    }
    EXPECT_GE(count.paints, kSteps / 4 / 100 / 2 - 1);
    EXPECT_LE(count.paints, kSteps / 4 / 100 / 2 + 1);
}

TEST(Progress, EscapeCancelsOnlyWhenAllowedAndACancelledWindowStaysAway)
{
    constexpr auto kLongWork = 1s;
    CProgressWnd window(nullptr);
    window.GoModal();
    window.SetText("100%s 浦发银行");
    Clock::Advance(kLongWork);
    window.PumpMessages(false);
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    Screenshot(window, "progress_window");
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.PumpMessages(true));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.PumpMessages());
    window.StepIt();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    auto view = std::make_unique<QWidget>();
    view->show();
    CProgressWnd second(view.get());
    view.reset();
    Clock::Advance(kLongWork);
    second.StepIt();
    ClickButton("取消", &second);
    EXPECT_TRUE(second.PumpMessages(false));
}

// A short computation would only flash it; a longer one shows it painted before going on.
TEST(Progress, AWindowShowsOnlyForLongerWorkAndThenPainted)
{
    PaintCount count;
    CProgressWnd window(nullptr);
    window.installEventFilter(&count);
    window.GoModal();
    window.SetRange(0, 10);
    window.StepIt();
    EXPECT_FALSE(window.PumpMessages());
    EXPECT_FALSE(window.isVisible());

    Clock::Advance(1s);
    window.StepIt();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    EXPECT_TRUE(window.windowHandle()->isExposed());
    EXPECT_GT(count.paints, 0);
    EXPECT_EQ(window.windowTitle(), "计算进度 [20%]");

    // Done, its bar would be blank: the window goes, and stays away while the work ends.
    window.SetPos(10);
    EXPECT_FALSE(window.isVisible());
    Clock::Advance(1s);
    EXPECT_FALSE(window.PumpMessages());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The keys may select in a pane where nothing can be typed, but no caret says that they would type, at any scale.
TEST(TextRichEdit, AReadOnlyPaneHasNoCaretWhereTheKeysSelect)
{
    CTextRichEdit pane;
    pane.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    pane.resize(240, 120);
    ShowAndActivate(pane);
    pane.setFocus();
    ASSERT_TRUE(pane.hasFocus());
    // The pane is empty: whatever is not its background is a caret.
    const QRgb background = pane.palette().color(QPalette::Base).rgb();
    for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        QImage picture(pane.viewport()->size() * scale, QImage::Format_RGB32);
        picture.setDevicePixelRatio(scale);
        picture.fill(background);
        pane.viewport()->render(&picture);
        int marked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                marked += picture.pixel(x, y) != background;
        EXPECT_EQ(marked, 0) << "at scale " << scale;
    }

    pane.setPlainText("浦发银行 600000");
    QTest::keyClick(&pane, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(pane.textCursor().selectedText(), "浦发银行 600000");
}

TEST(PieChart, DrawsAFullSliceAndTurnsWithTheMouse)
{
    CPieChartCtrl pie;
    pie.resize(200, 100);
    const auto colorAt = [&](int x, int y) { return pie.grab({x, y, 1, 1}).toImage().pixelColor(0, 0); };
    pie.AddSlice(Qt::green, Qt::black, 360, {});
    EXPECT_EQ(colorAt(80, 20), QColor(Qt::green));

    pie.RemoveAllSlices();
    pie.AddSlice(Qt::red, Qt::black, 20, {});
    EXPECT_EQ(colorAt(106, 10), QColor(Qt::red));
    EXPECT_EQ(colorAt(80, 15), QColor(Qt::blue));
    QTest::mousePress(&pie, Qt::LeftButton, {}, {100, 50});
    QTest::mouseMove(&pie, {-300, 50});
    QTest::mouseRelease(&pie, Qt::LeftButton);
    EXPECT_EQ(colorAt(80, 15), QColor(Qt::red));
}

TEST(HyperLink, OpensWebAddressesOnlyOrElseNotifies)
{
    CHyperLink site({}, "localhost/a");
    const QColor unvisited = site.TextColor();
    QTest::mouseClick(&site, Qt::LeftButton);
    EXPECT_EQ(DesktopRequests().at(0).target, "http://localhost/a");
    EXPECT_NE(site.TextColor(), unvisited);

    CHyperLink action("注册");
    int calls = 0;
    action.SetNotify([&] { ++calls; });
    QTest::keyClick(&action, Qt::Key_Space);
    DeliverEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(DesktopRequests().size(), 1u);

    CHyperLink program("x", "file:///bin/sh");
    Answer("Unable to open hyperlink:\n\nThe operating system denied\naccess to the specified file.");
    QTest::mouseClick(&program, Qt::LeftButton);
    EXPECT_EQ(program.TextColor(), unvisited);
    EXPECT_EQ(PromptTexts().back(),
              "Unable to open hyperlink:\n\nThe operating system denied\naccess to the specified file.");
}

TEST(HyperLink, EachFailureHasItsReason)
{
    const std::pair<int, const char*> cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {26, "A sharing violation occurred. "},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {4, "Unknown Error (4) occurred."},
        {33, "Unknown Error (33) occurred."},
    };
    for (const auto& [result, text] : cases)
        EXPECT_EQ(HyperLinkFailureText(result), text) << result;
}

TEST(PlainList, GridLinesEndEachRowAndColumn)
{
    QTreeWidget* list = MakeList({"时间", "类型"});
    ShowGridLines(*list);
    AddRow(*list, {}, {"一", "二"}, 0);
    AddRow(*list, {}, {"三", "四"}, 1);
    list->resize(200, 120);
    list->show();
    const QImage cells = list->viewport()->grab().toImage();
    const QRect first = list->visualItemRect(list->topLevelItem(0));
    const QColor grid = GridLineColor(*list);
    EXPECT_EQ(cells.pixelColor(first.left() + 3, first.bottom()), grid);
    EXPECT_EQ(cells.pixelColor(list->columnWidth(0) - 1, first.center().y()), grid);
    EXPECT_NE(cells.pixelColor(first.left() + 3, first.center().y()), grid);
}

// Lit by the mouse only, until it leaves or the button loses the focus; greyed when disabled, under the mouse too.
TEST(FlatButton, LightsUnderTheMouseOnly)
{
    CFlatButton button;
    button.resize(20, 20);
    button.show();
    const QColor face = button.palette().button().color();
    const auto colours = [&button] {
        const QImage picture = button.grab().toImage();
        return std::pair(picture.pixelColor(10, 10), picture.pixelColor(0, 0));
    };
    const auto moveOver = [&button] {
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), button.mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &move);
    };
    button.setFocus();
    EXPECT_EQ(colours(), std::pair(face, QColor(Qt::black))) << "the focus alone";
    moveOver();
    EXPECT_EQ(colours().first, FromColorRef(0xD6BDB5));
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(&button, &focusOut);
    EXPECT_EQ(colours().first, face);
    moveOver();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(colours().first, face);
    button.setEnabled(false);
    moveOver();
    EXPECT_EQ(colours().first, QColor(0x84, 0x84, 0x84));
    button.SetFramed(false);
    EXPECT_EQ(colours().second, QColor(0x84, 0x84, 0x84)) << "no frame without the mouse";
}

TEST(ViewPanel, DrawsAgainOnlyWhenDirtyOrResized)
{
    struct Panel : CViewPanel {
        void Draw(Canvas&) override { ++draws; }
        int draws = 0;
    } panel;
    QImage view(50, 50, QImage::Format_RGB32);
    QPainter painter(&view);
    const auto drawsAfterPaintAt = [&](const QRect& rect) {
        panel.SetRect(rect);
        panel.Paint(painter);
        return panel.draws;
    };
    EXPECT_EQ(drawsAfterPaintAt({0, 0, 20, 20}), 1);
    EXPECT_EQ(drawsAfterPaintAt({5, 5, 20, 20}), 1);
    EXPECT_EQ(drawsAfterPaintAt({5, 5, 30, 20}), 2);
    panel.Invalidate();
    EXPECT_EQ(drawsAfterPaintAt({5, 5, 30, 20}), 3);
}

// A tip goes by itself after the auto-pop delay; the next one comes after the reshow delay, not the first delay.
TEST(ToolTip, TheDelaysOfShowingAgainAndOfGoing)
{
    QWidget chart;
    chart.show();
    CMyToolTipCtrl tip(&chart);
    EXPECT_EQ(tip.SetDelay(TipDelay::Initial, 0ms), 500ms);
    EXPECT_EQ(tip.SetDelay(TipDelay::Reshow, 0ms), 100ms);
    EXPECT_EQ(tip.SetDelay(TipDelay::AutoPop, 1h), 5000ms);
    EXPECT_EQ(tip.SetDelay(TipDelay(0), 0ms), -1ms);
    tip.UpdateTipText("一");
    ASSERT_TRUE(Eventually([&] { return tip.isVisible(); }));
    tip.UpdateTipText({});
    EXPECT_FALSE(tip.isVisible());
    tip.SetDelay(TipDelay::Initial, 1h);
    tip.UpdateTipText("二");
    ASSERT_TRUE(Eventually([&] { return tip.isVisible(); })) << "shown again after the reshow delay";
    tip.SetDelay(TipDelay::AutoPop, 0ms);
    tip.UpdateTipText("三");
    EXPECT_TRUE(Eventually([&] { return !tip.isVisible(); }));
}

TEST(ToolTip, SplitsOffATitleAndGoesWhenTheUserClicks)
{
    QWidget chart;
    chart.show();
    CMyToolTipCtrl tip(&chart);
    tip.SetDelay(TipDelay::Initial, {});
    tip.UpdateTipText("标题\r\n一\r\n二");
    EXPECT_EQ(tip.Body(), "标题\n一\n二");
    tip.SetTitleMode(true);
    EXPECT_EQ(tip.Title() + '|' + tip.Body(), "标题|一\n二");
    ASSERT_TRUE(Eventually([&] { return tip.isVisible(); }));
    tip.UpdateTipText("一行");
    EXPECT_EQ(tip.Title() + '|' + tip.Body(), "|一行");
    QTest::mouseClick(&chart, Qt::LeftButton);
    EXPECT_FALSE(tip.isVisible());
}

using MarkTips = SecuritiesTest;

TEST_F(MarkTips, TheNoteShowsOverItsSymbolInItsOwnWindow)
{
    QWidget list, other;
    list.show();
    SetStockMarkText(RecordOf(kShBank), "关注分红");
    SetStockMark(RecordOf(kShTv), 3);
    QPixmap picture(100, 100);
    Canvas canvas(&picture);
    EXPECT_TRUE(DrawStockMark(canvas, RecordOf(kSzBank), {20, 0}, &list).isEmpty());
    EXPECT_FALSE(DrawStockMark(canvas, RecordOf(kShTv), {20, 0}, &list).isEmpty());
    DrawStockMark(canvas, RecordOf(kShBank), {20, 0}, &list, {0, 40});

    EXPECT_FALSE(g_markTips.GetTextAt({22, 5}, &list));
    EXPECT_FALSE(g_markTips.GetTextAt({22, 45}, &other));
    g_markTips.OnMouseMove({22, 45}, &list);
    ASSERT_TRUE(Eventually([] { return FindWindow("toolTip"); }));
    EXPECT_EQ(list.findChild<QWidget*>("toolTip"), FindWindow("toolTip"));
    EXPECT_EQ(static_cast<CMyToolTipCtrl*>(FindWindow("toolTip"))->Body(), "关注分红");
    Screenshot(*FindWindow("toolTip"), "mark_tip");

    g_markTips.RemoveWindowRegions(&list);
    g_markTips.OnMouseMove({25, 49}, &list);
    EXPECT_TRUE(FindWindow("toolTip"));
    g_markTips.OnMouseMove({25, 50}, &list);
    EXPECT_FALSE(FindWindow("toolTip"));
}
