// The base of the analysis reports of the view "His". A report ranks the stocks of a list (or the sectors) by figures
// that it works out from the local day files, once for each list or choice; it asks the server for nothing and does
// not follow the quotes.
//
// A report plugs in by giving:
//  - Shape(): how its rows and header are measured, and its fixed columns;
//  - ReportColumns(): caption and width (in half characters) of each column, in the order shown;
//  - GetCell() for its rows, built from CodeCell, NameCell, MissingCell and its own figures, and GetExportText where a
//    cell's file text differs from the screen's (numbers go to files as ExportNumber);
//  - GetTitleLine() and ReportMenu(), the line above the captions and the items of its pop-up menu;
//  - SortValue(), the key of a value column; the base sorts by code, by name or by that key, missing values last;
//  - Recompute(), which SetListKind calls once the list is loaded. A computation clears its figures to missing,
//    reads the calendar when it needs one, and goes through the rows with ComputeRows, which shows the progress and
//    lets the user stop; the rows not reached then stay missing.
// The view places the report, hands it lists and shows one report at a time.
#pragma once

#include "terminal/core/bars/bar_files.h"
#include "terminal/grid/engine/grid_unit.h"

#include <QPointer>

// Records of the reports are indexed by stock index: every stock of the main markets has a place.
constexpr int kReportStocks = DS_INDEX_BASE;

struct report_column {
    const char* caption; // "%%" stands for "%"
    float halfChars;     // the width, in half character widths
};

// How a report measures itself from the extent of one Chinese character of the grid font.
struct ReportShape {
    int fixedColumns = 2;
    int headerRows = 2;       // the title line, and further lines above the captions, and the captions
    bool twoLineRows = false; // rows hold cells of two lines
    bool widerChars = true;   // a character counts two pixels wider than it is
};

// The title line: the report's name, then pairs of a label and its value.
struct report_title {
    QString title;
    std::vector<std::pair<QString, QString>> pairs;

    // As a file has it.
    QString Text() const;
};

// The Shanghai composite index's days, by which a chosen date is moved onto a trading day.
// What a report says when an interval is chosen and the files hold no day.
constexpr char kNoLocalDayFilesText[] = "本地没有日线数据,请先用[盘后数据下载]功能下载日线数据.";

class TradingCalendar {
public:
    // Today's bar too.
    void Read();
    bool Empty() const { return m_dates.empty(); }
    // Whether the files hold a day: today's live bar alone reaches back to no interval.
    bool HasLocalDays() const { return m_localDays > 0; }
    // The first trading day on or after the date, or the last one when none is; nothing without a calendar.
    std::optional<int> Snap(int date) const;
    std::span<const int> Dates() const { return m_dates; }

private:
    std::vector<int> m_dates;
    size_t m_localDays = 0;
};

// The day the reports are of when nothing else is chosen: the market's trading day, or else today.
int ReportTradingDate();

// The day bars of the stock that lie in the range (see ReadBarsInRange), the newest `maximum` of them, adjusted for
// capital changes while the setting HisViewTQ is on.
void AdjustReportBars(const stock_code_record* record, std::span<kline_bar> bars);
std::vector<kline_bar> ReadReportBars(const stock_code_record* record, DateRange dates, int maximum = kAllBars);
// All of them, with today's from the quote when the file lacks it.
std::vector<kline_bar> ReadReportBars(const stock_code_record* record);

class CReportGrid : public CGridUnit {
    Q_OBJECT
public:
    // Categories and sectors.
    bool TakesList(ListId list) const override;
    // Loads the list, says so and computes it.
    void SetListKind(ListId list) override;
    // Computes the figures of the present list again.
    virtual void Recompute() = 0;
    // For a report shown again without a change: the frame's title, and a fresh picture.
    void Retitle();

    // What the view calls as it shows and hides the report. A report of sectors takes no lists and gives no stocks.
    virtual void ShowFirstTime(ListId list) { SetListKind(list); }
    virtual void ShowAgain() { Retitle(); }
    virtual void OnHidden() {}
    virtual bool ListsStocks() const { return true; }

    GridCell GetCell(const GridRow& row, int column) const override;
    // The line above the captions.
    virtual report_title GetTitleLine() const = 0;
    // The first line of an exported file.
    virtual QString GetExportTitle() const { return GetTitleLine().Text(); }
    std::optional<QString> OfferExport() const override { return "报表分析"; }
    const ReportShape& Shape() const { return m_shape; }
    // The current stock in a further analysis view, with the report's rows to page through.
    bool CanOpenInNewWindow() const;
    void OpenInNewWindow();

protected:
    CReportGrid(const new_unit_info& info, const ReportShape& shape);

    virtual std::vector<report_column> ReportColumns() const = 0;
    // Only called for stocks of the main markets.
    virtual GridCell GetReportCell(StockIndex stock, int column) const = 0;
    virtual MenuItems ReportMenu() const = 0;
    virtual double SortValue(StockIndex stock) const = 0;

    // A progress window takes the keyboard; once it is gone, the window that had it gets it back.
    class KeyboardKeeper {
    public:
        explicit KeyboardKeeper(CReportGrid* report);
        ~KeyboardKeeper();
        Q_DISABLE_COPY_MOVE(KeyboardKeeper)

    private:
        QPointer<QWidget> m_window;
        QPointer<CReportGrid> m_report;
    };

    // Each row's stock in turn, under a progress window. False when the user has stopped it; he has been told.
    bool ComputeRows(const std::function<void(StockIndex stock, const stock_code_record& record)>& compute);
    void Sort();

    static GridCell CodeCell(const stock_code_record& record);
    GridCell NameCell(const stock_code_record& record) const;
    static GridCell MissingCell() { return {kNoValueText}; }
    static QString ExportNumber(double value);
    // A change with two decimals, coloured as it reads: what rounds to nothing is level and has no sign.
    static GridCell ChangeCell(double value);
    static bool IsComputed(StockIndex stock) { return stock >= 0 && stock < kReportStocks; }

    GridMetrics MeasureFont() const override;
    std::vector<GridColumn> MakeColumns() const override;
    void OnSortChanged() override;
    MenuItems GetContextMenu(QPoint point) override;
    void OnTabActivated(int command) override;
    void DrawHeader(Canvas& canvas, const GridSheet& sheet) const override;
    QStringList GetExportLines(const ExportRequest& request) const override;
    bool event(QEvent* event) override;
    // A notch of the wheel is a row, as the arrow keys.
    void wheelEvent(QWheelEvent* event) override;

private:
    ReportShape m_shape;
    int m_wheelAngle = 0;
};
