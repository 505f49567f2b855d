// One page with every control in each of its states. Run it with KQV_SCREENSHOTS and QT_SCALE_FACTOR to look at them.

#include "libs/skin/gdi_util.h"
#include "libs/skin/skin_scroll_bar.h"
#include "support/ui.h"
#include "terminal/controls/draw/chart_geometry.h"
#include "terminal/controls/draw/field_list.h"
#include "terminal/controls/draw/flat_style.h"
#include "terminal/controls/lists/color_list_box.h"
#include "terminal/controls/lists/skin_tree.h"
#include "terminal/controls/tabs/tab_bar.h"
#include "terminal/controls/tabs/tab_strip.h"
#include "terminal/controls/widgets/buttons.h"
#include "terminal/controls/widgets/hyper_link.h"
#include "terminal/controls/widgets/pie_chart.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/controls/widgets/scroll_text.h"
#include "terminal/controls/widgets/text_rich_edit.h"
#include "terminal/core/settings/user_settings.h"

#include <QtWidgets>

namespace {

class KitSample : public QWidget {
    QSize sizeHint() const override { return {900, 190}; }

    void paintEvent(QPaintEvent*) override
    {
        Canvas canvas(this);
        canvas.FillBar(rect(), KitFill::Background);
        int y = 2;
        for (const KitFont font : {KitFont::Report, KitFont::Chart, KitFont::ChartBold, KitFont::Small, KitFont::Banner,
                                   KitFont::Digits24}) {
            canvas.SelectFont(font);
            y += canvas.PrintTextNarrow(4, y, SchemeColor(ColorSlot::ChartText), "600000 万 科Ａ 深证成指 MA5:10.48 ①")
                     .height() +
                 4;
        }
        canvas.SelectFont(KitFont::Chart);
        DrawTextBox(canvas, {4, y, 90, 16}, "2024/06/12 三");
        canvas.Translate({460, 0});
        DrawCandles(canvas);

        canvas.Translate({240, 0});
        canvas.SelectPen(KitPen::Axis);
        canvas.SelectFont(KitFont::Message);
        using enum FieldKind;
        const field_row rows[] = {{"现价", Price, FieldColumn::Left, 0, 8.52F},
                                  {"涨幅", ChangePercent, FieldColumn::Right, 0, -1.25F},
                                  {},
                                  {"总量", Volume, FieldColumn::Left, 123456},
                                  {"金额", Amount, FieldColumn::Right, 0, 3.5e8F}};
        DrawFieldList(canvas, {188, 4, 180, 18, 4}, rows, 2, 8);
    }

    static void DrawCandles(Canvas& canvas)
    {
        canvas.DrawRect(0, 4, 220, 180);
        canvas.DrawDottedLine(0, 50, 220, 50, SchemeColor(ColorSlot::AxisText), 4);
        canvas.DrawLineEx(0, 170, 220, 150, g_drawKit.GetPen(KitPen::AxisDotted));
        std::vector<QPoint> average;
        for (int x = 10; x < 220; x += 11) {
            const int y = 80 + int(40 * std::sin(x / 30.0));
            const bool up = x % 2;
            canvas.SelectPen(up ? KitPen::UpBar : KitPen::DownBar);
            canvas.DrawLine(x, y - 20, x, y + 20);
            canvas.FillBar(x - 3, y - 10, x + 3, y + 10, up ? KitFill::Background : KitFill::DownBar);
            canvas.DrawRect(x - 3, y - 10, x + 3, y + 10);
            average.emplace_back(x, y + 30);
        }
        canvas.SelectPen(KitPen::Indicator2);
        canvas.DrawPolyline(average);
        canvas.DrawCircle(20, 20, 3, PaletteColor(12));
        canvas.DrawCross(40, 20, 3);
    }
};

QHBoxLayout* AddRow(QVBoxLayout& page, std::initializer_list<QWidget*> widgets = {})
{
    auto* row = new QHBoxLayout;
    page.addLayout(row);
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    return row;
}

// Normal, under the mouse, pressed, checked and disabled.
void AddStates(QHBoxLayout& row, const std::function<QAbstractButton*()>& make)
{
    std::array<QAbstractButton*, 5> buttons;
    for (QAbstractButton*& button : buttons)
        row.addWidget(button = make());
    buttons[1]->setAttribute(Qt::WA_UnderMouse);
    buttons[2]->setDown(true);
    buttons[3]->setCheckable(true);
    buttons[3]->setChecked(true);
    buttons[4]->setEnabled(false);
}

void AddButtons(QVBoxLayout& page)
{
    QHBoxLayout* row = AddRow(page);
    AddStates(*row, [] { return new QPushButton("确定"); });
    AddStates(*row, [] { return new QCheckBox("复选"); });
    AddStates(*row, [] { return new QRadioButton; });
    row = AddRow(page);
    AddStates(*row, [] {
        auto* button = new CSkinButton(CSkinButton::Kind::Push, "买入");
        button->LoadStateBitmaps(StateArt::Raised());
        return button;
    });
    AddStates(*row, [] { return new CFlatButton(CGdiUtil::Icon(":/common/icons/keyboard.svg")); });
    AddStates(*row, [] { return new CMyButton(":/terminal/controls/home.svg", "回到主页"); });
    AddStates(*row, [] { return new CTextTabButton("公司概况"); });
    row->addWidget(new CColorButton);
}

void AddTabs(QVBoxLayout& page)
{
    QHBoxLayout* row = AddRow(page);
    using enum CTabBar::Style;
    for (const auto style : {Trapezoid, Cells, EqualCells, Slanted}) {
        auto* bar = new CTabBar(nullptr, style);
        for (const char* text : {"Ａ股", "中小", "自选"})
            bar->AddItem({text});
        bar->AddItem({.text = "地区", .menu = ListMenu(0)});
        bar->SetCurSel(1);
        bar->setFixedWidth(style == Slanted ? 170 : 230);
        row->addWidget(bar);
    }
}

CSkinTabStrip* MakeStrip(CSkinTabStrip::Side side, int overlap)
{
    auto* strip = new CSkinTabStrip(side);
    strip->SetTabOverlap(overlap);
    strip->SetTabShrink(6);
    for (int id = 0; id < 16; ++id)
        strip->AddTab(-1, id, "资产负债", {}, id % 2);
    strip->SetCurTab(2);
    return strip;
}

void AddSmallControls(QVBoxLayout& page)
{
    auto* combo = new QComboBox;
    combo->addItem("日线");
    auto* progress = new CColorProgressCtrl;
    progress->SetPos(60);
    auto* scroll = new CSkinScrollBar(Qt::Horizontal);
    scroll->setRange(0, 30);
    scroll->setMinimumWidth(160);
    g_drawKit.FollowScheme(scroll, [scroll] { scroll->SetColorScheme(SchemeColor(ColorSlot::Background)); });
    auto* label = new CColorLabel("请确保数据完整");
    label->SetTextColor(Qt::red).SetBold(true);
    AddRow(page, {label, new CHyperLink("新用户注册"), new CCaptionStatic("系统设置"), combo, new QLineEdit("600000"),
                  progress, scroll});
}

void AddLargeControls(QVBoxLayout& page)
{
    auto* tree = new CSkinTreeCtrl;
    auto* list = new CColorListBox;
    for (int i = 0; i < 9; ++i) {
        auto* root = new QTreeWidgetItem(tree, {"报价分析"});
        new QTreeWidgetItem(root, {"深沪Ａ股"});
        root->setExpanded(i == 0);
        list->AddItem("条件选股", i);
    }
    list->setCurrentRow(6);
    auto* text = new CTextRichEdit;
    text->setPlainText("公司概况：本公司主要从事商业银行业务。Profile 2024");
    auto* pie = new CPieChartCtrl;
    pie->SetTitle("成交构成");
    pie->setMinimumWidth(220);
    pie->AddSlice(Qt::red, Qt::white, 200, "主买");
    pie->AddSlice(Qt::darkGreen, Qt::white, 140, "主卖");
    auto* about = new CScrollTextDlg;
    about->setMinimumWidth(230);
    about->ScrollBy(170);
    AddRow(page, {MakeStrip(CSkinTabStrip::Side::Left, 1), tree, list, text, pie, about});
}

} // namespace

TEST(Gallery, EveryControlPaintsInADarkAndALightScheme)
{
    const QScopedValueRollback colors(g_activeColors);
    const QScopedValueRollback settings(g_settings);
    EnableFlatControls(true);
    QWidget window;
    auto* page = new QVBoxLayout(&window);
    page->addWidget(new KitSample);
    AddTabs(*page);
    AddButtons(*page);
    AddSmallControls(*page);
    page->addWidget(MakeStrip(CSkinTabStrip::Side::Top, 10));
    AddLargeControls(*page);
    window.setFixedSize(930, 560);
    window.show();

    for (const bool dark : {true, false}) {
        g_activeColors = BuildBuiltinScheme(dark ? BuiltinScheme::RedBlack : BuiltinScheme::GreenWhite);
        g_settings.tranparentTab = !dark;
        g_drawKit.ApplyScheme();
        const QImage picture = Screenshot(window, dark ? "gallery_dark" : "gallery_light");
        for (const QWidget* follower :
             {window.findChild<QTreeWidget*>()->viewport(), window.findChild<QTextEdit*>()->viewport()})
            EXPECT_EQ(picture.pixelColor(follower->mapTo(&window, QPoint(1, follower->height() - 2)) *
                                         window.devicePixelRatio()),
                      SchemeColor(ColorSlot::InfoBackground));
    }
    EnableFlatControls(false);
}
