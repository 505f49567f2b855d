// A security's local day bars as a text file.
#pragma once

#include "terminal/core/securities/records.h"

#include <span>

constexpr const char* kExportDateFormats[] = {"MM/DD/YYYY", "YYYY/MM/DD", "DD/MM/YYYY", "MM-DD-YYYY", "YYYY-MM-DD",
                                              "DD-MM-YYYY", "MMDDYYYY",   "YYYYMMDD",   "DDMMYYYY"};

struct ExportSeparator {
    const char* caption;
    const char* text;
};
constexpr ExportSeparator kExportSeparators[] = {
    {"逗号(,)", ","}, {"分号(;)", ";"}, {"TAB(\\t)", "\t"}, {"空格( )", " "}};

// Section [Export] of user.ini.
struct BarExportOptions {
    QString directory;
    QString fileNameRule = "YYXXXXXX.TXT";
    int dateFormat = 0; // these two are positions in the tables above
    int separator = 2;
    bool makeTitle = true;
    bool adjusted = true;

    static BarExportOptions Load();
    // Kept for the run when the file cannot take them; FileErrorText says why.
    bool Save() const;
};

// Empty for a code that cannot stand in a file's name.
QString ExportFileName(const stock_code_record& record, const QString& rule);
QStringList FormatDayBars(const stock_code_record& record, std::span<const kline_bar> bars,
                          const BarExportOptions& options);
bool ExportDayBars(const stock_code_record& record, const BarExportOptions& options);

// Letters and digits only: codes come from a server, and become file names.
bool IsPlainCode(const QString& code);
