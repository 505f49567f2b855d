#include "terminal/transfer/bar_export.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/capital/adjustment.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/prices.h"

namespace {

constexpr char kSection[] = "Export";
constexpr int kEarliestDate = 18000101;
constexpr int kLatestDate = 22000101;

int PositionOr(int position, size_t count, int fallback)
{
    return size_t(position) < count ? position : fallback;
}

QString DateText(int date, QString format)
{
    return format.replace("YYYY", Format("%04d", date / 10000))
        .replace("MM", Format("%02d", date / 100 % 100))
        .replace("DD", Format("%02d", date % 100));
}

// Settings that the file could not take are kept here for the run; the next save that succeeds writes them.
UnsavedProfile unsavedOptions;

} // namespace

BarExportOptions BarExportOptions::Load()
{
    const Profile file = unsavedOptions.Open(UserPath("user.ini"));
    const BarExportOptions usual;
    return {file.Text(kSection, "ExportPath", UserPath("export")),
            file.Text(kSection, "FileNameRule", usual.fileNameRule),
            PositionOr(file.Int(kSection, "WhichDataRule"), std::size(kExportDateFormats), usual.dateFormat),
            PositionOr(file.Int(kSection, "WhichSeparator", usual.separator), std::size(kExportSeparators),
                       usual.separator),
            file.Int(kSection, "MakeTitle", usual.makeTitle) != 0,
            file.Int(kSection, "TQ", usual.adjusted) != 0};
}

bool BarExportOptions::Save() const
{
    Profile file = unsavedOptions.Open(UserPath("user.ini"));
    file.SetText(kSection, "ExportPath", directory);
    file.SetText(kSection, "FileNameRule", fileNameRule);
    file.SetInt(kSection, "WhichDataRule", dateFormat);
    file.SetInt(kSection, "WhichSeparator", separator);
    file.SetInt(kSection, "MakeTitle", makeTitle);
    file.SetInt(kSection, "TQ", adjusted);
    return unsavedOptions.Save(std::move(file));
}

bool IsPlainCode(const QString& code)
{
    return !code.isEmpty() &&
           std::ranges::all_of(code, [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

QString ExportFileName(const stock_code_record& record, const QString& rule)
{
    if (!IsPlainCode(record.Code()))
        return {};
    return QString(rule).replace("YY", record.market == MARKET_SH ? "SH" : "SZ").replace("XXXXXX", record.Code());
}

QStringList FormatDayBars(const stock_code_record& record, std::span<const kline_bar> bars,
                          const BarExportOptions& options)
{
    QStringList lines;
    if (options.makeTitle)
        lines << Format("%s %s 日线", record.code, record.name)
              << Format("%10s\t%8s\t%8s\t%8s\t%8s\t%10s\t%10s", "日期", "开盘", "最高", "最低", "收盘", "成交量",
                        "成交额");
    const int decimals = GetPriceDecimals(&record) == 3 ? 3 : 2;
    for (const kline_bar& bar : bars) {
        if (bar.date < kEarliestDate || bar.date > kLatestDate)
            continue;
        QStringList fields{DateText(bar.date, kExportDateFormats[options.dateFormat])};
        for (const float price : {bar.open, bar.high, bar.low, bar.close})
            fields << Format("%.*f", decimals, price);
        fields << QString::number(bar.volume) << Format("%.3f", bar.amount);
        lines << fields.join(kExportSeparators[options.separator].text);
    }
    return lines;
}

bool ExportDayBars(const stock_code_record& record, const BarExportOptions& options)
{
    std::vector<kline_bar> bars = ReadBars(&record, KLINE_PERIOD::Day);
    if (options.adjusted)
        ApplyRightsAdjustment(&record, bars, AdjustMode::Forward, KLINE_PERIOD::Day);
    const QString name = ExportFileName(record, options.fileNameRule);
    return !name.isEmpty() && SaveLines(JoinPath(options.directory, name), FormatDayBars(record, bars, options));
}
