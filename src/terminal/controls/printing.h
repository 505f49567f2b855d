// Printing one landscape page, for the three print commands of any view.
#pragma once

#include <QRect>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

// In the order of CMD_PRINT, CMD_PRINT_DIRECT and CMD_PRINT_PREVIEW.
enum class PrintMode { AskFirst, Direct, Preview };
constexpr int kPrintModeCount = 3;

// `page` is in logical pixels, about as large as a screen.
using PagePainter = std::function<void(QPainter& painter, const QRect& page)>;

// Paints in the colours for white paper. False when the printer refuses.
bool PrintPage(QPrinter& printer, const PagePainter& paint);
void RunPrintCommand(PrintMode mode, QWidget* parent, const PagePainter& paint);
