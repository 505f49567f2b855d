// Sends a list to a text file, a spreadsheet or the printer.
#pragma once

#include "trading/controls/list/list_contents.h"

class QLineEdit;
class QWidget;

// Asks where to. `name` is the proposed file's, after the date.
void OutputList(const list_contents& list, const QString& name, QWidget* parent);

enum class ExportKind { Text, Printer, Excel };

// Lets the user pick the file that the edit names.
void BrowseForExport(QLineEdit& path, ExportKind kind);
// Opens a file that has been written; tells the user when that fails, or the writing did.
void ShowExportedFile(const QString& path, bool written);
