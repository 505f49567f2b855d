// The shell's own two dialogs. Both are modal.
#pragma once

class QWidget;

namespace shell {

constexpr char kProgramIcon[] = ":/shell/ordex.svg";

enum class ExitChoice { Stay, Leave, LogInAgain };

// It also leads to the about box.
ExitChoice AskForExit(QWidget* parent);
void ShowAbout(QWidget* parent);

} // namespace shell
