// The option pages of the terminal.
#include "libs/info_client/info_client.h"
#include "libs/skin/colors.h"
#include "support/prompt_script.h"
#include "support/ui.h"
#include "terminal/app/features.h"
#include "terminal/app/options/color_page.h"
#include "terminal/app/options/settings_page.h"
#include "terminal/app/options/system_options.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/settings/color_scheme.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/info/hexolt_view.h"
#include "terminal/workspace/option_pages.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDialog>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

// A font's button and the font dialog it opens name one size.
TEST(ColorPage, AFontsButtonNamesTheSizeTheFontDialogOpensAt)
{
    for (const int pixels : {12, 16, 24}) {
        g_settings.reportFont.size = pixels;
        CColorPage page;
        page.show();
        auto& button = Get<QPushButton>("FONTNAME1", &page);
        const QString named = button.text().section("  ", 1, 1);
        int opened = 0;
        QTimer::singleShot(0, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFontDialog*>(window); dialog && dialog->isVisible()) {
                    opened = dialog->currentFont().pointSize();
                    dialog->reject();
                }
        });
        button.click();
        EXPECT_EQ(named, QString::number(opened)) << pixels;
        EXPECT_EQ(button.text().section("  ", 1, 1), named) << "a cancelled choice changes nothing";
    }
}

// What is chosen in the font dialog is what the button names, what the settings keep and what the dialog opens at.
TEST(ColorPage, AChosenFontSizeIsKeptNamedAndReopened)
{
    const auto openDialog = [](CColorPage& page, const std::function<void(QFontDialog&)>& act) {
        QTimer::singleShot(0, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFontDialog*>(window); dialog && dialog->isVisible())
                    act(*dialog);
        });
        Get<QPushButton>("FONTNAME1", &page).click();
    };
    for (const int points : {9, 11, 12, 16, 20, 26}) {
        g_settings.reportFont = {"System", 16};
        {
            CColorPage page;
            page.show();
            openDialog(page, [&](QFontDialog& dialog) {
                QFont font = dialog.currentFont();
                font.setPointSize(points);
                dialog.setCurrentFont(font);
                dialog.accept();
            });
            EXPECT_EQ(Get<QPushButton>("FONTNAME1", &page).text().section("  ", 1, 1), QString::number(points));
            page.Apply();
        }
        CColorPage again;
        again.show();
        EXPECT_EQ(Get<QPushButton>("FONTNAME1", &again).text().section("  ", 1, 1), QString::number(points));
        int opened = 0;
        openDialog(again, [&](QFontDialog& dialog) {
            opened = dialog.currentFont().pointSize();
            dialog.reject();
        });
        EXPECT_EQ(opened, points);
    }
}

// While another program holds the folder, Apply says why the page was not saved; its settings are in effect all the
// same.
TEST(ColorPage, SchemesThatCannotBeSavedSayWhy)
{
    CColorPage page;
    page.show();
    const HeldFolder held(QFileInfo(UserPath("scheme.dat")).absolutePath());
    Answer("不能保存配色方案!\n另一个程序正在写入这个文件夹");
    page.Apply();
    EXPECT_EQ(held.Waits(), 1);
}

// The information client and the advanced quotes get the colours at start-up and again after the colour page.
TEST(ColorPage, TheChosenSchemeReachesTheInformationClientAndTheAdvancedQuotes)
{
    const color_scheme before = g_activeColors;
    RegisterFeatures();
    using enum tag_OP_Scheme_Color::Entry;
    ASSERT_TRUE(INFO_GetScheme());
    EXPECT_EQ(INFO_GetScheme()->colors.colors[BACKGROUND], g_activeColors[ColorSlot::InfoBackground]);

    CColorPage page;
    page.show();
    auto& schemes = Get<QListWidget>("schemes", &page);
    schemes.setCurrentRow(schemes.currentRow() == 2 ? 5 : 2);
    page.Apply();
    ASSERT_NE(g_activeColors, before);
    EXPECT_EQ(INFO_GetScheme()->colors.colors[BACKGROUND], g_activeColors[ColorSlot::InfoBackground]);
    EXPECT_EQ(INFO_GetScheme()->colors.colors[INFO_TEXT], g_activeColors[ColorSlot::InfoText]);
    EXPECT_EQ(HexoltColor(BACKGROUND), FromColorRef(g_activeColors[ColorSlot::Background]));
    EXPECT_EQ(HexoltColor(UP), FromColorRef(g_activeColors[ColorSlot::Up]));
    ForgetFeatures();
}

TEST(SettingsPage, SettingsThatCannotBeSavedSayWhy)
{
    CSettingsPage page("常规", "general");
    page.BeginGroup("翻页", CSettingsPage::Left);
    page.AddNumber("AutoPageTime")->setValue(g_settings.autoPageTime + 1);
    const int chosen = g_settings.autoPageTime + 1;
    const HeldFolder held(QFileInfo(UserPath("x")).absolutePath());
    Answer("不能保存“常规”的设置!\n另一个程序正在写入这个文件夹");
    page.Apply();
    EXPECT_EQ(held.Waits(), 1);
    EXPECT_EQ(g_settings.autoPageTime, chosen);
}

// With the folder held by another program, OK on "系统设置" waits once and tells in one box why each page that saves
// could not; every page's settings are in effect all the same.
TEST(SystemOptions, PagesThatCannotBeSavedWaitOnceAndSayWhyInOneBox)
{
    g_optionPages.clear();
    AddSystemOptionPages();
    const int chosen = g_settings.autoPageTime + 1;
    const HeldFolder held(QFileInfo(UserPath("x")).absolutePath());
    Answer("不能保存配色方案!\n不能保存“常规”的设置!\n不能保存“界面”的设置!\n不能保存“报价盘口”的设置!\n"
           "不能保存“图形”的设置!\n另一个程序正在写入这个文件夹");
    const WhenShown sheet("系统设置", [&](QWidget& window) {
        window.findChild<QSpinBox*>("AutoPageTime")->setValue(chosen);
        ClickButton("确定");
    });
    EXPECT_TRUE(RunSystemOptions());
    EXPECT_EQ(held.Waits(), 1);
    EXPECT_EQ(g_settings.autoPageTime, chosen);
    g_optionPages.clear();
}

// OK on "系统设置" waits for a folder that another program holds a moment: the events of the wait may close the sheet
// or delete it, and every page's settings are in effect and saved all the same, the later pages' too.
TEST(SystemOptions, EveryPageIsSavedWhateverBecomesOfTheSheetDuringTheWait)
{
    g_optionPages.clear();
    AddSystemOptionPages();
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "closed");
        const int autoPage = g_settings.autoPageTime + 1;
        const int minutes = g_settings.minNNum % 200 + 1;
        const WhenShown sheet("系统设置", [&](QWidget& window) {
            window.findChild<QSpinBox*>("AutoPageTime")->setValue(autoPage);
            window.findChild<QSpinBox*>("MinNNum")->setValue(minutes);
            HeldFolder held(QFileInfo(UserPath("x")).absolutePath(), HeldFolder::Hold::AMoment);
            held.DuringWait([&] { deleted ? delete &window : (void)window.close(); });
            ClickButton("确定");
            EXPECT_EQ(held.Waits(), 1);
        });
        EXPECT_TRUE(RunSystemOptions());
        EXPECT_TRUE(sheet.Done());
        g_settings.autoPageTime = g_settings.minNNum = 0;
        LoadUserSettings();
        EXPECT_EQ(g_settings.autoPageTime, autoPage);
        EXPECT_EQ(g_settings.minNNum, minutes);
    }
    g_optionPages.clear();
}

// In the sheet on a screen of 853 x 480 the page has less room than it would take.
TEST(ColorPage, TheColourListShowsEveryCaptionWholeWhenThePageIsNarrow)
{
    CColorPage page;
    page.resize(640, 380);
    page.show();
    auto& colors = Get<QListWidget>("colors", &page);
    EXPECT_FALSE(colors.horizontalScrollBar()->isVisible());
    const int widest = colors.sizeHintForColumn(0);
    EXPECT_GE(colors.viewport()->width(), widest);
}
