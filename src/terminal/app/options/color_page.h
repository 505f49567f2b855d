// The option page of the colour schemes and the four fonts.
#pragma once

#include "terminal/core/settings/color_scheme.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/workspace/option_pages.h"

class QListWidget;
class QPushButton;

// Changing a colour of any scheme copies that scheme into the first, the user's own, and changes it there.
class CColorPage : public OptionPage {
public:
    CColorPage();

    Write Take() override;

private:
    struct EditedFont {
        font_setting* setting;
        font_setting value;
    };

    QWidget* MakeFontBox();
    void ShowScheme(int scheme);
    void ChooseColor();
    void ChooseFont(font_setting& font, QPushButton& button);

    scheme_table m_table = g_colorSchemes;
    std::array<EditedFont, 4> m_fonts;
    QListWidget* m_schemes;
    QListWidget* m_colors;
    QWidget* m_preview;
};
