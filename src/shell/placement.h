// Where the shell's frame stands on the screen.
#pragma once

#include "shell/shell_files.h"

#include <QRect>

// The installation's fixed place; else the saved one, while some of it is on the desktop, moved and shrunk to fit on
// it; else the usual one.
QRect PlaceWindow(const shell_installation& installation, const QRect& screen, const QRect& desktop);
void SavePosition(const shell_installation& installation, const QRect& place);
