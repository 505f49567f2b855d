// A list as the lines of a file.
#pragma once

#include "trading/controls/list/list_contents.h"

// Columns padded with blanks.
QStringList ExportText(const list_contents& list);
// Tab-separated cells that a spreadsheet opens. No cell can become a formula of the centre's making.
QStringList ExportExcel(const list_contents& list);
