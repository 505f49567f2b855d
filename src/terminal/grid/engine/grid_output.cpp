// CGridUnit on the screen, on paper and in a file.
#include "platform/files.h"
#include "platform/format.h"
#include "terminal/controls/draw/bitmap_file.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/tips/mark_tips.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/engine/grid_unit.h"
#include "terminal/workspace/text_export.h"

#include <QPagedPaintDevice>

namespace {

constexpr int kLeastHeight = 40;
constexpr int kCellMargin = 5;
constexpr int kIconRadius = 4;

void DrawNoticeIcon(Canvas& canvas, QPoint centre, GridCell::Icon icon)
{
    const QColor color = SchemeColor(icon == GridCell::Icon::OneNotice ? ColorSlot::GridVolume : ColorSlot::GridUp);
    const QPoint corners[] = {centre + QPoint(0, -kIconRadius), centre + QPoint(kIconRadius, 0),
                              centre + QPoint(0, kIconRadius), centre + QPoint(-kIconRadius, 0)};
    canvas.SelectPen(Pen{color});
    canvas.DrawPolygon(corners, color);
}

QImage FramedPicture(QWidget& window)
{
    QPixmap picture = window.grab();
    Canvas(&picture).DrawRect(window.rect());
    return picture.toImage();
}

} // namespace

void CGridUnit::Draw(Canvas& canvas)
{
    g_markTips.RemoveWindowRegions(this);
    if (const QColor background = SchemeColor(ColorSlot::GridBackground);
        background != g_drawKit.GetFill(KitFill::Background))
        canvas.FillSolid(rect(), background);
    if (m_screen.size.height() < kLeastHeight || m_columns.empty())
        return;
    DrawSheet(canvas, m_screen);
    if (m_metrics.rowNumberWidth > 0 && !IsInCustomLayout() && !GetCornerMenu().empty()) {
        QRect icon(0, 0, 12, 12);
        icon.moveCenter(GetCornerRect().center());
        canvas.DrawArt(icon, ":/common/icons/down.svg", SchemeColor(ColorSlot::GridFixedText));
    }
}

void CGridUnit::DrawOverlay(Canvas& canvas)
{
    const QRect row = RowRect(m_cursor.currentRow);
    if (m_rows.empty() || m_screen.size.height() < kLeastHeight || row.bottom() >= m_screen.size.height())
        return;
    QColor color = SchemeColor(ColorSlot::GridSelection);
    if (g_settings.longHighLine) {
        canvas.DrawLineEx(m_metrics.rowNumberWidth + 1, row.bottom(), row.right() + 1, row.bottom(), {color});
    } else {
        color.setAlphaF(0.35F);
        canvas.FillSolid(row.adjusted(1, 0, 0, -1), color);
    }
}

void CGridUnit::DrawSheet(Canvas& canvas, const GridSheet& sheet) const
{
    canvas.SelectFont(KitFont::Report);
    DrawHeader(canvas, sheet);
    DrawLines(canvas, sheet);
    DrawCaptions(canvas, sheet);

    const int textOffset = (m_metrics.rowHeight - m_metrics.charHeight) / 2;
    for (int i = 0; i < sheet.rowCount; ++i) {
        const int row = sheet.firstRow + i;
        const int y = m_metrics.headerTotalHeight + i * m_metrics.rowHeight;
        if (m_metrics.rowNumberWidth > 0)
            canvas.PrintTextRight(0, y + textOffset, SchemeColor(ColorSlot::GridFixedText),
                                  m_metrics.rowNumberWidth - kCellMargin - 1, QString::number(row + 1));
        DrawCells(canvas, sheet, y, [&](int column) {
            return sheet.onPaper ? GetCell(m_rows[row], column) : GetScreenCell(row, column);
        });
    }
}

bool CGridUnit::HasLines(const GridSheet& sheet)
{
    return sheet.onPaper || g_activeColors[ColorSlot::GridLine] != g_activeColors[ColorSlot::GridBackground];
}

void CGridUnit::DrawLines(Canvas& canvas, const GridSheet& sheet) const
{
    if (sheet.columns.empty() || !HasLines(sheet))
        return;
    const int right = sheet.columnsComplete ? sheet.columns.back().Right() : sheet.size.width();
    const int bottom = m_metrics.headerTotalHeight + sheet.rowCount * m_metrics.rowHeight;

    std::vector<QLine> lines;
    for (int y = bottom - 1; y >= m_metrics.CaptionBottom() - 1; y -= m_metrics.rowHeight)
        lines.emplace_back(0, y, right, y);
    for (const PlacedColumn& column : sheet.columns)
        lines.emplace_back(column.Right() - 1, m_metrics.captionTop, column.Right() - 1, bottom);
    lines.emplace_back(m_metrics.rowNumberWidth - 1, m_metrics.captionTop, m_metrics.rowNumberWidth - 1, bottom);
    canvas.SelectPen(sheet.onPaper ? Pen{Qt::gray} : g_drawKit.GetPen(KitPen::GridLine));
    canvas.DrawLines(lines);
}

void CGridUnit::DrawCaptions(Canvas& canvas, const GridSheet& sheet) const
{
    const int y = m_metrics.captionTop + (m_metrics.titleRowHeight - m_metrics.charHeight) / 2;
    for (const PlacedColumn& placed : sheet.columns) {
        const GridColumn& column = m_columns[placed.index];
        const bool sorted = m_sort.IsSorted() && placed.index == m_sort.column;
        const QString arrow = !sorted ? "" : m_sort.descending ? "↓" : "↑";
        // An arrow is a thin stroke in the middle of a wide cell, so it may take the margin; but it stays off
        // the line between the cells.
        const int arrowWidth = canvas.Font().Width(arrow);
        const int arrowRoom = HasLines(sheet) ? arrowWidth * 7 / 8 + 2 : arrowWidth * 3 / 4;
        const int rightMargin = sorted ? arrowRoom : kCellMargin;

        const int captionRoom = placed.width - (!sorted ? kCellMargin : HasLines(sheet) ? arrowRoom : 0);
        const QString caption = canvas.Font().Elided(column.caption, captionRoom);
        const int width = canvas.Font().Width(caption);
        const int x = column.leftAligned ? placed.left + kCellMargin : placed.Right() - rightMargin - width;
        canvas.PrintText(x, y, SchemeColor(ColorSlot::GridFixedText), caption);
        if (sorted)
            canvas.PrintText(x + width - arrowWidth / 8, y, SchemeColor(ColorSlot::GridSortArrow), arrow);
    }
}

void CGridUnit::DrawCells(Canvas& canvas, const GridSheet& sheet, int y,
                          const std::function<GridCell(int)>& cellOf) const
{
    const int textTop = y + (m_metrics.rowHeight - m_metrics.charHeight) / 2;
    for (const PlacedColumn& column : sheet.columns) {
        const GridCell cell = cellOf(column.index);
        const QColor color = FromColorRef(cell.ownColor.value_or(g_activeColors[cell.color]));
        const int left = column.left + kCellMargin;
        const int room = column.width - kCellMargin;
        if (cell.framed)
            canvas.FillBar(RectOf(column.left + 2, y + 1, column.Right() - 2, y + m_metrics.rowHeight - 2),
                           KitFill::Highlight);
        if (cell.lowerLine) {
            // The rows of a report with such cells are tall enough for the digits of two lines.
            const int upperTop = y + 1;
            const int lowerTop = y + m_metrics.rowHeight - m_metrics.charHeight - 1;
            canvas.PrintTextRight(column.left, upperTop, color, room, canvas.FittedRight(cell.text, room));
            canvas.PrintTextRight(column.left, lowerTop, SchemeColor(cell.lowerLine->color), room,
                                  canvas.FittedRight(cell.lowerLine->text, room));
        } else if (cell.nameOf) {
            const int width = canvas.PrintTextNarrow(left, textTop, color, cell.text).width();
            DrawStockMark(canvas, cell.nameOf, {left + width, textTop - 2}, this);
        } else if (cell.leftAligned || m_columns[column.index].leftAligned) {
            canvas.PrintText(left, textTop, color, canvas.Font().Elided(cell.text, room));
        } else { // a text wider than its column is cut rather than run into its neighbour
            canvas.PrintTextRight(column.left, textTop, color, room, canvas.FittedRight(cell.text, room));
        }
        if (cell.icon != GridCell::Icon::None)
            DrawNoticeIcon(canvas, {column.Right() - kIconRadius - 2, y + m_metrics.rowHeight / 2}, cell.icon);
    }
}

std::vector<GridSheet> CGridUnit::PreparePrint(QSize page) const
{
    const int rowsPerPage = std::max(1, (page.height() - m_metrics.headerTotalHeight) / m_metrics.rowHeight);
    const int endColumn = m_screen.columns.empty() ? 0 : m_screen.columns.back().index + 1;
    std::vector<GridSheet> sheets;
    for (int row = 0; row < std::max(1, m_screen.rowCount); row += rowsPerPage) {
        int column = m_fixedColumns + m_firstColumn;
        do {
            GridSheet& sheet = sheets.emplace_back(PlaceColumns(column, endColumn, page));
            sheet.columnsComplete = sheet.onPaper = true;
            sheet.firstRow = m_screen.firstRow + row;
            sheet.rowCount = std::min(rowsPerPage, m_screen.rowCount - row);
            column = std::max(column, sheet.columns.empty() ? 0 : sheet.columns.back().index) + 1;
        } while (column < endColumn);
    }
    return sheets;
}

void CGridUnit::PrintPages(QPainter& painter, const QRect& page)
{
    auto* printer = dynamic_cast<QPagedPaintDevice*>(painter.device());
    const std::vector<GridSheet> sheets = PreparePrint(page.size());
    for (const GridSheet& sheet : sheets) {
        if (&sheet != &sheets.front() && !(printer && printer->newPage()))
            break;
        Canvas canvas(painter);
        canvas.DrawRectEx(page.adjusted(1, 1, -1, -1), {Qt::gray});
        DrawSheet(canvas, sheet);
    }
    Invalidate(); // the marks' tips now lie where they were printed
}

QStringList CGridUnit::GetExportLines(const ExportRequest& request) const
{
    const GridSheet sheet = request.allData ? PlaceColumns(0, int(m_columns.size()), {INT_MAX / 2, 0}) : m_screen;
    const auto rows = request.allData ? std::span(m_rows) : std::span(m_rows).subspan(sheet.firstRow, sheet.rowCount);
    const auto lineOf = [&](auto textOf) {
        QString line;
        for (const PlacedColumn& column : sheet.columns)
            line += textOf(column.index) + u'\t';
        return line;
    };

    QStringList lines = {lineOf([&](int column) { return m_columns[column].caption; })};
    for (const GridRow& row : rows)
        lines << lineOf([&](int column) {
            const QString text = GetExportText(row, column).trimmed();
            const bool quoted = m_columns[column].holdsCodes && request.format == ExportFormat::Spreadsheet;
            return quoted ? Format("=\"%s\"", text) : text;
        });
    return lines;
}

bool CGridUnit::Export(const ExportRequest& request)
{
    const bool saved = request.format == ExportFormat::Picture
                           ? SaveBitmapFile(FramedPicture(*parentWidget()), request.path)
                           : SaveLines(request.path, GetExportLines(request));
    saved ? OfferExportedFile(request.path) : ReportExportFailure();
    return saved;
}
