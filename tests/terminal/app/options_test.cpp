// The option pages of the terminal.
#include "support/ui.h"
#include "terminal/app/options/color_page.h"
#include "terminal/core/settings/user_settings.h"

#include <QApplication>
#include <QFontDialog>
#include <QPushButton>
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
