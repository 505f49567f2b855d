#include "terminal/controls/printing.h"

#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/color_scheme.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScopedValueRollback>

bool PrintPage(QPrinter& printer, const PagePainter& paint)
{
    constexpr int kPageHeight = 900;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const qreal scale = qreal(printer.height()) / kPageHeight;
    painter.scale(scale, scale);

    const QScopedValueRollback paperColors(g_activeColors, BuildBuiltinScheme(BuiltinScheme::GreenWhite));
    paint(painter, QRect(0, 0, int(printer.width() / scale), kPageHeight));
    return painter.end();
}

void RunPrintCommand(PrintMode mode, QWidget* parent, const PagePainter& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (mode == PrintMode::Preview) {
        QPrintPreviewDialog preview(&printer, parent);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&] { PrintPage(printer, paint); });
        preview.exec();
        return;
    }
    // Without a default printer, the dialog offers a PDF file.
    const bool ask = mode == PrintMode::AskFirst || printer.outputFormat() != QPrinter::NativeFormat;
    if (ask && QPrintDialog(&printer, parent).exec() != QDialog::Accepted)
        return;
    if (!PrintPage(printer, paint))
        ShowMessageBox("打印失败!", PromptIcon::Error);
}
