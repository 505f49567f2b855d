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
#include "terminal/controls/widgets/date_picker.h"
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
    auto* leftText = new QRadioButton("左文字");
    leftText->setLayoutDirection(Qt::RightToLeft);
    row->addWidget(leftText);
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
    auto* readOnly = new QLineEdit("只读");
    readOnly->setReadOnly(true);
    AddRow(page, {label, new CHyperLink("新用户注册"), new CCaptionStatic("系统设置"), combo, new QLineEdit("600000"),
                  readOnly, new QSpinBox, MakeDatePicker("date", 20240612), progress, scroll});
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

namespace {

QColor Stored(uint32_t color)
{
    return FromColorRef(color);
}

QImage Picture(QWidget& widget)
{
    widget.ensurePolished();
    return widget.grab().toImage();
}

QImage Picture(QStyle::ComplexControl control, const QStyleOptionComplex& option)
{
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QApplication::style()->drawComplexControl(control, &option, &painter);
    return image;
}

class FlatControls : public testing::Test {
protected:
    FlatControls() { EnableFlatControls(true); }
    ~FlatControls() override { EnableFlatControls(false); }

    const QColor face = QApplication::palette().color(QPalette::Button);
};

} // namespace

TEST_F(FlatControls, APushButtonHasAFaceRingADarkRingAndRoundedCorners)
{
    QPushButton button("确定");
    button.setFixedSize(80, 24);
    const QImage normal = Picture(button);
    const int w = 80, h = 24;
    EXPECT_EQ(normal.pixelColor(0, h / 2), face);
    EXPECT_EQ(normal.pixelColor(w / 2, 1), Stored(0x5E5E5E));
    EXPECT_EQ(normal.pixelColor(1, h / 2), Stored(0x5E5E5E));
    for (const QPoint corner : {QPoint(1, 1), QPoint(w - 2, 1), QPoint(1, h - 2), QPoint(w - 2, h - 2)})
        EXPECT_EQ(normal.pixelColor(corner), face) << corner.x() << ',' << corner.y();
    for (const QPoint corner : {QPoint(2, 2), QPoint(w - 3, 2), QPoint(2, h - 3), QPoint(w - 3, h - 3)})
        EXPECT_EQ(normal.pixelColor(corner), Stored(0xA57D7D)) << corner.x() << ',' << corner.y();
    for (const QPoint beside : {QPoint(1, 2), QPoint(2, 1), QPoint(w - 2, h - 3), QPoint(w - 3, h - 2)})
        EXPECT_EQ(normal.pixelColor(beside), Stored(0xAD9696)) << beside.x() << ',' << beside.y();

    // The checked ring's gradient has two top colours, so it shades from left to right as well.
    button.setCheckable(true);
    button.setChecked(true);
    const QImage checked = Picture(button);
    EXPECT_GE(checked.pixelColor(w - 4, 3).blue() - checked.pixelColor(3, 3).blue(), 6);
}

TEST_F(FlatControls, ACheckMarkIsSevenRunsOfThreePixels)
{
    QCheckBox box("复选");
    box.setChecked(true);
    box.setFixedHeight(21);
    const QImage picture = Picture(box);
    const int top = (21 - 13) / 2;
    const int runTops[] = {5, 6, 7, 6, 5, 4, 3};
    for (int column = 0; column < 7; ++column) {
        const int x = 3 + column, y = top + runTops[column];
        for (int dy = 0; dy < 3; ++dy)
            EXPECT_EQ(picture.pixelColor(x, y + dy), Stored(0x21A221)) << x << ',' << y + dy;
        EXPECT_NE(picture.pixelColor(x, y - 1), Stored(0x21A221)) << x;
        EXPECT_NE(picture.pixelColor(x, y + 3), Stored(0x21A221)) << x;
    }
    EXPECT_EQ(picture.pixelColor(0, top + 6), Stored(0x8E8E8E));
}

TEST_F(FlatControls, ARadioButtonIsEmptyWhenIdleAndItsSquareFollowsTheText)
{
    QRadioButton radio("单选");
    radio.setFixedSize(80, 21);
    const QImage idle = Picture(radio);
    const int top = (21 - 15) / 2;
    EXPECT_EQ(idle.pixelColor(7, top + 7), face);
    EXPECT_EQ(idle.pixelColor(7, top + 2), Stored(0x8E8E8E));

    // Text first, square at the right.
    radio.setLayoutDirection(Qt::RightToLeft);
    QStyleOptionButton option;
    option.initFrom(&radio);
    const QRect square = QApplication::style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &radio);
    EXPECT_EQ(square.right(), 79);
    EXPECT_EQ(square.width(), 15);
    EXPECT_LT(QApplication::style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &radio).right(),
              square.left());
}

TEST_F(FlatControls, FieldsHaveTheGreyRingAndAFaceRingWhereNothingCanBeTyped)
{
    QLineEdit edit("600000");
    QLineEdit readOnly("只读");
    readOnly.setReadOnly(true);
    QSpinBox spin;
    QDateEdit& date = *MakeDatePicker("date", 20240612);
    const QColor window = QApplication::palette().color(QPalette::Base);
    const std::tuple<QWidget*, QColor> cases[] = {{&edit, window}, {&readOnly, face}, {&spin, window}, {&date, window}};
    for (const auto& [field, inner] : cases) {
        field->resize(100, 24);
        const QImage picture = Picture(*field);
        EXPECT_EQ(picture.pixelColor(0, 12), Stored(0x8E8E8E)) << field->metaObject()->className();
        EXPECT_EQ(picture.pixelColor(50, 0), Stored(0x8E8E8E)) << field->metaObject()->className();
        EXPECT_EQ(picture.pixelColor(1, 12), inner) << field->metaObject()->className();
    }
    delete &date;
}

TEST_F(FlatControls, AComboKeepsItsFrameWithTheFocusAndItsDropButtonHasCornerPixels)
{
    QStyleOptionComboBox option;
    option.rect = {0, 0, 100, 24};
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    option.subControls = QStyle::SC_All;
    const QImage picture = Picture(QStyle::CC_ComboBox, option);
    EXPECT_EQ(picture.pixelColor(0, 12), Stored(0x8E8E8E));
    EXPECT_EQ(picture.pixelColor(1, 12), option.palette.color(QPalette::Base));
    const QRect button =
        QApplication::style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, nullptr);
    EXPECT_EQ(button.right(), 97);
    EXPECT_EQ(picture.pixelColor(button.topLeft()), Stored(0xEFDBCE));
    EXPECT_EQ(picture.pixelColor(button.topRight()), Stored(0xEFCFC6));
    EXPECT_EQ(picture.pixelColor(button.bottomLeft()), Stored(0xE7CFC6));
    EXPECT_EQ(picture.pixelColor(button.bottomRight()), Stored(0xE7CBBD));
    const QPoint centre(button.left() + button.width() / 2, button.top() + button.height() / 2);
    EXPECT_EQ(picture.pixelColor(centre + QPoint(-4, -2)), Stored(0x84614A));
}
