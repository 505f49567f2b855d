#include "libs/skin/color_label.h"
#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"
#include "libs/skin/screen_fit.h"
#include "libs/skin/skin_button.h"
#include "libs/skin/skin_scroll_bar.h"
#include "libs/skin/soft_keyboard.h"
#include "platform/files.h"
#include "support/ui.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

TEST(Look, EveryFaceCanShowChineseAndStandardButtonsAreChinese)
{
    for (const char* face : {"System", "宋体", "Arial", "DejaVu Sans", ""}) {
        const QFontMetrics metrics(MakeFont(face, 16));
        EXPECT_TRUE(metrics.inFont(u'笔')) << face;
        EXPECT_EQ(metrics.horizontalAdvance("笔"), 14) << face;
    }
    EXPECT_EQ(MakeFont("宋体", 12).pixelSize(), 12);
    const QMessageBox box(QMessageBox::NoIcon, {}, {}, QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "取消");
}

TEST(GdiUtil, ColourArithmeticRoundsToNearestAndStaysInRange)
{
    EXPECT_EQ(FromColorRef(0x0040A8), QColor(168, 64, 0));
    EXPECT_EQ(ToColorRef(QColor(168, 64, 0)), 0x0040A8u);
    EXPECT_EQ(CGdiUtil::BlendColor(Qt::red, 25, Qt::blue), QColor(64, 0, 191));
    EXPECT_EQ(CGdiUtil::BlendColor(Qt::white, 50, Qt::white), QColor(Qt::white));
    EXPECT_EQ(CGdiUtil::LightenColor(60, {20, 30, 40}), QColor(75, 83, 91));
    EXPECT_EQ(CGdiUtil::DarkenColor(255, {20, 30, 40}), QColor(Qt::black));
    EXPECT_EQ(CGdiUtil::GrayColor({20, 30, 42}), QColor(30, 30, 30));
    EXPECT_EQ(HLS_TRANSFORM({40, 90, 200}, 0, 0).name(), QColor(40, 90, 200).name());
    EXPECT_EQ(HLS_TRANSFORM({40, 90, 200}, 100, 0).name(), "#ffffff");
    EXPECT_EQ(HLS_TRANSFORM({100, 100, 100}, -50, 0).name(), "#323232");
}

TEST(GdiUtil, SkinValuesMatchWholeKeysAndMissingArtIsEmpty)
{
    SaveFile("skin.txt", "Bar_10=7\r\nBar_1= 12 \r\nBar=0x00FF00\r\nBad=x");
    EXPECT_EQ(CGdiUtil::GetSkinValue("skin.txt", "Bar", 1), 12);
    EXPECT_EQ(CGdiUtil::GetSkinValue("skin.txt", "Bar"), 65280);
    EXPECT_EQ(CGdiUtil::GetSkinValue("skin.txt", "Bad"), 0);
    EXPECT_EQ(CGdiUtil::GetSkinValue("none.txt", "Bar"), 0);
    // A FIFO in the file's place gives nothing at once; the child that reads it is ended by an alarm if it is held.
    ASSERT_EQ(mkfifo("fifo.txt", 0600), 0);
    EXPECT_EXIT(
        {
            alarm(60);
            std::exit(CGdiUtil::GetSkinValue("fifo.txt", "Bar"));
        },
        testing::ExitedWithCode(0), "");
    EXPECT_NE(CGdiUtil::GetSkinColor("WTBKCOLOR", 1), QColor(Qt::black));
    EXPECT_EQ(CGdiUtil::GetBitmapSize(":/common/none.svg"), QSize(0, 0));
    EXPECT_EQ(CGdiUtil::Bitmap(":/common/icons/close.svg", {12, 12}, 2).size(), QSize(24, 24));
}

TEST(SkinButton, KindDecidesWhatAPressShowsAndWhetherAClickChecks)
{
    using enum CSkinButton::Kind;
    for (const auto& [kind, showsPress, latches] :
         {std::tuple{Push, true, false}, {Tab, false, true}, {Latch, false, true}, {Framed, true, true}}) {
        CSkinButton button(kind, "买入");
        const QSignalSpy clicks(&button, &CSkinButton::clicked);
        QTest::mousePress(&button, Qt::LeftButton);
        EXPECT_EQ(button.GetDrawState() == CSkinButton::Down, showsPress);
        QTest::mouseRelease(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicks.size(), 2);
        EXPECT_EQ(button.isChecked(), latches);
    }
}

TEST(SkinButton, ReportsNoClickOutsideItsShapeNorForCtrlSpace)
{
    CSkinButton button;
    button.LoadStateBitmaps(StateArt::Raised());
    button.SetShaped(true);
    button.resize(80, 44);
    const QSignalSpy clicks(&button, &CSkinButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, {79, 0});
    QTest::keyClick(&button, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(clicks.size(), 0);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 1);
}

// Ctrl+Space switches the input method, Alt+Space opens the window menu, Shift+Space switches the width of the
// characters: none of them presses the button with the focus, of any kind, also when the modifier is let go first.
TEST(Look, SpaceWithAModifierPressesNoButton)
{
    QWidget window;
    auto* push = new QPushButton("下单", &window);
    auto* skin = new CSkinButton(CSkinButton::Kind::Push, "修改", &window);
    auto* box = new QCheckBox("止盈", &window);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{push, skin, box}) {
        const QSignalSpy clicks(button, &QAbstractButton::clicked);
        for (const Qt::KeyboardModifier modifier :
             {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier, Qt::MetaModifier}) {
            QTest::keyClick(button, Qt::Key_Space, modifier);
            QTest::keyPress(button, Qt::Key_Space, modifier);
            QTest::keyRelease(button, Qt::Key_Space);
            EXPECT_FALSE(button->isDown()) << button->text().toStdString() << modifier;
        }
        EXPECT_EQ(clicks.size(), 0) << button->text().toStdString();
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(clicks.size(), 1) << button->text().toStdString();
        // A modifier pressed while Space holds the button down lets it up unpressed.
        QTest::keyPress(button, Qt::Key_Space);
        QTest::keyRelease(button, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_FALSE(button->isDown()) << button->text().toStdString();
        EXPECT_EQ(clicks.size(), 1) << button->text().toStdString();
    }
}

TEST(ColorLabel, APriceLabelHandsOverThousandthsAndALinkOpensInstead)
{
    using enum CColorLabel::Click;
    CColorLabel label;
    std::vector<std::pair<int, CColorLabel::Click>> prices;
    QObject::connect(&label, &CColorLabel::PriceClicked,
                     [&](int price, auto click) { prices.emplace_back(price, click); });
    QTest::mouseClick(&label.SetText("1"), Qt::LeftButton);
    QTest::mouseClick(&label.SetPriceMode(true).SetText("12.345"), Qt::LeftButton);
    QTest::mouseDClick(&label.SetText("9.9999"), Qt::RightButton);
    QTest::mouseClick(&label.SetText("--"), Qt::RightButton);
    QTest::mouseClick(&label.SetLinkMode(true).SetUrl("http://localhost/a"), Qt::LeftButton);
    EXPECT_THAT(prices, ElementsAre(Pair(12345, Left), Pair(10000, RightDouble), Pair(0, Right)));
    ASSERT_EQ(DesktopRequests().size(), 1u);
    EXPECT_EQ(DesktopRequests()[0].target, "http://localhost/a");
}

class ScrollBarTest : public testing::Test {
protected:
    ScrollBarTest()
    {
        bar.resize(16, 330);
        QObject::connect(&bar, &CSkinScrollBar::Scrolled, [this](int position) { reported.push_back(position); });
    }
    void Drag(int from, int to)
    {
        QTest::mousePress(&bar, Qt::LeftButton, {}, {8, from});
        QTest::mouseMove(&bar, {8, to});
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, {8, to});
    }

    CSkinScrollBar bar{Qt::Vertical};
    std::vector<int> reported;
};

TEST_F(ScrollBarTest, ButtonsStepTheTrackJumpsAndOnlyTheUsersChangesAreReported)
{
    bar.setRange(0, 1000);
    EXPECT_EQ(bar.ThumbRect(), QRect(1, 15, 14, 40));
    Drag(5, 5);
    Drag(325, 325);
    Drag(165, 165);
    Drag(150, 150); // on the thumb, off its middle
    Drag(165, 900);
    bar.setValue(3);
    EXPECT_THAT(reported, ElementsAre(1, 500, 1000));
}

TEST_F(ScrollBarTest, WithoutAThumbNothingIsDraggedButButtonsStillWork)
{
    Drag(100, 200);
    bar.setRange(0, 9);
    bar.resize(16, 70);
    EXPECT_TRUE(bar.ThumbRect().isEmpty());
    Drag(30, 50);
    EXPECT_THAT(reported, IsEmpty());
    Drag(65, 65);
    EXPECT_THAT(reported, ElementsAre(1));
}

struct PasswordPage : QWidget, MessageReceiver {
    MsgResult ProcessMsg(int, MsgParam wParam, MsgParam lParam) override
    {
        input.emplace_back(wParam, lParam);
        return 1;
    }
    std::vector<std::pair<MsgParam, MsgParam>> input;
};

TEST(SoftKeyboard, TypesTheFieldsCharactersWithoutTakingTheFocus)
{
    PasswordPage page;
    QLineEdit edit(&page);
    ShowAndActivate(page);
    edit.setFocus();
    QWidget* keyboard = SoftKey_Switch(&page, &edit);
    for (const char* key : {"7", "q", "大写", "Q", "退格"})
        ClickButton(key, keyboard);
    SendMsg(keyboard, UM_SOFTKEY_TARGET, 2, 1);
    Screenshot(*keyboard, "soft_keyboard");
    for (QPushButton* key : keyboard->findChildren<QPushButton*>())
        if (key->text() == "Q")
            key->click();
    for (const char* key : {"3", "确定", "关闭"})
        ClickButton(key, keyboard);
    DeliverEvents();

    EXPECT_THAT(page.input, ElementsAre(Pair('7', 0), Pair('q', 0), Pair('Q', 0), Pair(8, 0), Pair('3', 2),
                                        Pair(2, kSoftKeyDone), Pair(0, kSoftKeyClose)));
    EXPECT_TRUE(edit.hasFocus());
    EXPECT_EQ(SoftKey_Window(), nullptr);
}

TEST(SoftKeyboard, OpensBelowTheGroupOfItsButtonOrAboveItAtTheFootOfTheScreen)
{
    PasswordPage page;
    auto* box = new QGroupBox;
    auto* grid = new QGridLayout(box);
    auto* keys = new QPushButton("密码键盘");
    grid->addWidget(new QLineEdit, 0, 0);
    grid->addWidget(keys, 0, 1);
    grid->addWidget(new QPushButton("取消"), 1, 1);
    (new QVBoxLayout(&page))->addWidget(box);
    ShowAndActivate(page);
    const QRect screen = page.screen()->availableGeometry();

    for (const bool atTheFoot : {false, true}) {
        page.move(screen.left(), atTheFoot ? screen.bottom() - page.frameGeometry().height() : screen.top());
        DeliverEvents();
        const QWidget* keyboard = SoftKey_Switch(&page, keys);
        const QRect boxOnScreen(box->mapToGlobal(QPoint()), box->size());
        EXPECT_FALSE(keyboard->frameGeometry().intersects(boxOnScreen)) << atTheFoot;
        EXPECT_EQ(keyboard->y() < boxOnScreen.top(), atTheFoot);
        SoftKey_Close();
    }
}

TEST(SoftKeyboard, ThereIsOneAndItGoesWithItsOwner)
{
    PasswordPage first, second;
    first.show();
    second.show();
    SoftKey_Switch(&first);
    EXPECT_EQ(SoftKey_Switch(&first), nullptr);
    SoftKey_Switch(&first);
    const QWidget* keyboard = SoftKey_Switch(&second);
    SoftKey_Close(&first);
    EXPECT_EQ(FindWindow("softKeyboard"), keyboard);
    second.hide();
    EXPECT_EQ(SoftKey_Window(), nullptr);
}

// The offscreen screen is 800 x 600. A window that fits stays as it was; a larger one is fitted, and a content that
// cannot be as small scrolls above its buttons; a window placed off the screen comes onto it.
TEST(ScreenFit, EveryWindowLiesOnTheScreenWithItsButtonsInSight)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const auto inside = [&](const QWidget& window) { return room.contains(window.frameGeometry()); };

    QDialog small;
    QLayout* own = new QVBoxLayout(&small);
    own->addWidget(new QLabel("小"));
    small.resize(300, 200);
    small.show();
    EXPECT_EQ(small.size(), QSize(300, 200));
    EXPECT_EQ(small.layout(), own);
    EXPECT_EQ(small.findChild<QScrollArea*>(), nullptr);

    QDialog large;
    (new QVBoxLayout(&large))->addWidget(new QLabel("大"));
    large.resize(room.size() + QSize(200, 200));
    large.show();
    EXPECT_TRUE(inside(large));
    EXPECT_EQ(large.findChild<QScrollArea*>(), nullptr);

    QDialog snug; // too tall only by some of its margins
    auto* tall = new QLabel("高");
    (new QVBoxLayout(&snug))->addWidget(tall);
    tall->setMinimumHeight(room.height() - snug.layout()->contentsMargins().top() - 2);
    snug.show();
    EXPECT_TRUE(inside(snug));
    EXPECT_EQ(snug.findChild<QScrollArea*>(), nullptr);

    QDialog crowded;
    auto* column = new QVBoxLayout(&crowded);
    auto* wide = new QLabel("宽");
    wide->setMinimumSize(room.width() + 100, room.height());
    auto* field = new QLineEdit;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    column->addWidget(field);
    column->addWidget(wide, 1);
    column->addWidget(buttons);
    field->setFocus();
    crowded.show();
    EXPECT_TRUE(inside(crowded));
    const auto* scroll = crowded.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->widget()->isAncestorOf(wide));
    EXPECT_TRUE(scroll->widget()->isAncestorOf(field));
    EXPECT_FALSE(scroll->isAncestorOf(buttons));
    EXPECT_TRUE(buttons->isVisible());
    EXPECT_TRUE(crowded.rect().contains(buttons->geometry()));
    EXPECT_TRUE(wide->isVisible());
    EXPECT_EQ(crowded.focusWidget(), field);

    QWidget placed;
    placed.resize(200, 100);
    placed.move(-500, room.bottom() + 100);
    placed.show();
    EXPECT_TRUE(inside(placed));
}

// A window manager tells a window's frame only once it has framed the window, after the window showed at its saved
// place: one saved at another scale, with its caption at the top of the screen or above it. Once the frame is told,
// the window comes down until its whole caption is on the screen, and stays there; one whose place leaves room for
// its caption does not move.
TEST(ScreenFit, AWindowFramedAfterItShowsComesDownWithItsCaption)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins caption(4, 30, 4, 4);
    for (const auto& [savedTop, top] : {std::pair{room.top() - 40, room.top() + caption.top()},
                                        {room.top(), room.top() + caption.top()},
                                        {room.top() + 100, room.top() + 100}}) {
        bool framed = false;
        ScreenFit::TakeFramesFrom([&](const QWidget&) { return framed ? caption : QMargins(); });
        QWidget saved;
        saved.resize(300, 200);
        saved.setGeometry(QRect(QPoint(room.left() + 50, savedTop), saved.size()));
        saved.show();
        const QPoint shown = saved.geometry().topLeft();

        framed = true;
        QMoveEvent told(saved.pos(), saved.pos());
        QApplication::sendEvent(&saved, &told);
        EXPECT_EQ(saved.geometry().top(), std::max(top, shown.y())) << savedTop;
        EXPECT_TRUE(room.contains(saved.geometry().marginsAdded(caption))) << savedTop;
        EXPECT_EQ(saved.geometry().left(), shown.x()) << savedTop;
        const QRect kept = saved.geometry();
        QApplication::sendEvent(&saved, &told);
        EXPECT_EQ(saved.geometry(), kept) << savedTop;
    }
    ScreenFit::TakeFramesFrom({});
}

// Content only a little taller than the screen leaves the thumb filling nearly all of its bar, where it is seen only
// against the window beside it.
TEST(ScreenFit, AScrolledContentShowsAThumbThatStandsOut)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog crowded;
    auto* tall = new QLabel("高");
    tall->setMinimumSize(300, room.height() + 40);
    (new QVBoxLayout(&crowded))->addWidget(tall);
    crowded.show();
    DeliverEvents();
    const auto* scroll = crowded.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const QScrollBar& bar = *scroll->verticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible())
        << "the window widens for the bar where the screen has room";
    const QImage shown = crowded.grab().toImage();
    const QColor window = shown.pixelColor(2, crowded.height() / 2);
    const QColor thumb = shown.pixelColor(bar.mapTo(&crowded, QPoint(bar.width() / 2, bar.width() + 6)));
    const int distance = std::abs(thumb.red() - window.red()) + std::abs(thumb.green() - window.green()) +
                         std::abs(thumb.blue() - window.blue());
    EXPECT_GE(distance, 30) << thumb.name().toStdString() << " beside " << window.name().toStdString();
}
