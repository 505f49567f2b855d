// The program's names, and the message box that carries its title.
#pragma once

#include "platform/prompts.h"

#include <QString>

inline QString g_brandName = "Vorantis";
inline QString g_editionTitle = "Korvane标准版";
inline QString g_programTitle = "Korvane证券分析交易系统";
// The caption of every message box: Version_Title of connect.cfg.
inline QString g_versionTitle = "KqvW";

// Every message box of the terminal goes through this. It opens over the active window.
inline Button ShowMessageBox(const QString& text, PromptIcon icon = PromptIcon::Warning,
                             PromptButtons buttons = PromptButtons::Ok, bool secondIsDefault = false)
{
    return ShowPrompt({g_versionTitle, text, buttons, icon, secondIsDefault});
}
