// The financial records of the fundamental analysis: the report periods it tabulates, the functions and columns
// that CwCfg/maingn.dat and CwCfg/gncfg<n>.dat describe, and the text of one field of one record of a stock.
//
// A column names its field as "CW<record id in hex>.<field>" with an optional period keyword in brackets:
// "CW1.MGSY(LAST4)" is field MGSY of record 1 for last year's annual report.
#pragma once

#include "libs/skin/colors.h"
#include "terminal/core/securities/records.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct report_period {
    int yyyymm;
    QString text; // "200803 一季"
};

struct finance_column {
    enum DataType { Text = 0, Integer = 2 }; // any other is a floating number

    QString title = "***";
    QString name; // "col<n>" by default; "&ReportYM", "&Code" and "&Name" are filled by the list
    int width = 0;
    int decimals = 0;
    int align = 0;
    int headAlign = 0;
    int dataType = 1;
    int formatType = 0;
    int formatZero = 0;
    int formatInvalid = 1;
    int dataColorMode = 1;
    QString outName;
    QString dataRef;
};

struct finance_function {
    enum class Type { Other, Single, Multi };
    enum class Domain { Other, AllShares, AllFunds, Fixed };

    QString name = "N/A";
    QString description = "N/A";
    uint32_t tabColor = 0; // 0x00BBGGRR
    int indent = 0;
    Type type = Type::Other;
    bool graph = false;
    Domain domain = Domain::Other;
    QString fixedStocks; // "1:600000,0:000001" for Domain::Fixed
    std::vector<finance_column> columns;
    // The list's switches, in the order of the file.
    bool autoArrange = true, columnHeader = true, sortColumn = true, headerOnTop = true, listGrid = true;
    bool changeMode = false, saveOut = false, canFilter = false, summary = false;
};

struct main_finance_function {
    QString name = "N/A";
    QString description = "N/A";
    uint32_t colour = 0;
    int fileNumber = 0;
    // Nothing when its gncfg file is missing or lists no function.
    std::optional<std::vector<finance_function>> functions;
};

constexpr int kMaxMainFunctions = 20;
constexpr int kMaxFinanceFunctions = 50;
constexpr int kMaxFinanceColumns = 50;
constexpr int kMaxReportPeriods = 20;
constexpr int kFinanceRecordSize = 0x8000;

// One field of a record as the financial-data library lays it out.
struct finance_field_desc {
    char type = 0; // 'c' text, 'f' floating point, 'i' integer
    int size = 0;
    int offset = 0;
    QByteArray name;
};

// Who asks the library for records.
struct finance_login {
    QString userName; // "GUEST" for a guest
    int rightsLevel = 1;
    int userClass = 0;
    QString homeDir;
    QString userDir;
    QString connectConfigPath;
};

// The financial-data library's entry points.
class FinanceLibrary {
public:
    virtual ~FinanceLibrary() = default;
    virtual bool Init(const finance_login& login) = 0;
    // Writes the record of the stock and period (0: the latest) into the buffer. Below 1: no data.
    virtual int GetData(const QString& code, int market, int period, int recordId, std::span<char> buffer) = 0;
    virtual void Uninit() = 0;
    virtual int GetStructCount() = 0;
    virtual bool GetStructInfo(int index, int& fieldCount, int& recordId) = 0;
    virtual bool GetFieldInfo(int recordId, int field, finance_field_desc& desc) = 0;
};

// The library of this installation, or nothing when it cannot serve.
std::unique_ptr<FinanceLibrary> LoadPomvelModule();

// The main functions, and theirs: filled by LoadFunctionConfig.
inline std::vector<main_finance_function> g_financeFunctions;

// From the list of yyyymm codes, newest first: this year's completed quarters, then the four years before.
std::vector<report_period> BuildReportPeriods(int today, int room = kMaxReportPeriods);
// THIS1-4, LAST1-4, LASTLAST1-4 of the year of `today`; any other keyword gives 0.
int PeriodFromKeyword(const QString& keyword, int today);

struct finance_data_ref {
    QString record; // "CW1A"
    QString field;
    int period = 0;
};
finance_data_ref ParseDataRef(const QString& text, int today);

// Reads CwCfg/maingn.dat and the gncfg files under the installation directory.
std::vector<main_finance_function> ReadFunctionConfig(const QString& homeDir);
// The one colour and font set the fundamental views draw with: the scheme's background, text and grid, a light grey
// for the tab strips, a grey for lines, and five fixed colours of the lists' own drawing. Each of those has its own
// ground (the selection band, the header) or reads on a dark scheme and a light one alike (the first column).
struct finance_colours {
    QColor background;
    QColor text;
    QColor grid;
    QColor strip{0xC0, 0xC0, 0xC0};
    QColor line{0x80, 0x80, 0x80};
    QColor selectedText = FromColorRef(0x00FF91); // the text of the selected row
    QColor selection = FromColorRef(0xDC000A);    // its band
    QColor firstColumn = FromColorRef(0x8D00C0);  // the period, or the code, that names each row
    QColor header = FromColorRef(0xA62626);       // the column titles' band
    QColor headerText = FromColorRef(0x00C0FF);   // the column titles
    QFont font;
};

inline finance_colours g_financeColours;

// Takes the current scheme's colours into g_financeColours, with the fixed colours and the list font.
void SetDefaultColours();

// Reads them afresh from the installation into g_financeFunctions, and the colours afresh from the scheme.
void LoadFunctionConfig();

class CFinanceDataModule {
public:
    CFinanceDataModule() = default;
    virtual ~CFinanceDataModule();

    // False when the library is missing or refuses the user.
    bool Init(std::unique_ptr<FinanceLibrary> library, const finance_login& login, int today);
    void Release();

    const std::vector<report_period>& ReportPeriods() const { return m_periods; }

    // The text of a field of the stock's record for the period, or nothing when the library does not describe the
    // record or the field, or has no data.
    std::optional<QString> GetFieldText(const QString& record, const QString& field, int market,
                                        const stock_code_record& stock, int period, int room = 1024);

private:
    struct record_desc {
        int id;
        std::vector<finance_field_desc> fields;
    };
    struct fetch_key {
        int market;
        QString code;
        int period;
        QString record;
        bool operator==(const fetch_key&) const = default;
    };

    void LoadStructTable();

    std::unique_ptr<FinanceLibrary> m_library;
    std::vector<report_period> m_periods;
    std::optional<std::vector<record_desc>> m_records;
    std::vector<char> m_data;
    std::optional<fetch_key> m_lastFetch;
};

// The one module of the program, when fundamental analysis is on.
inline CFinanceDataModule* g_financeData = nullptr;
