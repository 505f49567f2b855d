#include "terminal/info/finance_data.h"

#include "platform/gbk.h"
#include "platform/profile.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/common/directories.h"

#include <QDir>

#include <cstring>

namespace {

constexpr int kTextRoom = 20478; // of Type, DomainType and DomainGP

template <typename T>
T ReadAs(const char* at)
{
    T value;
    memcpy(&value, at, sizeof value);
    return value;
}

const char* QuarterName(int month)
{
    switch (month) {
    case 3: return "一季";
    case 6: return "中报";
    case 9: return "三季";
    default: return "年报";
    }
}

QString Cut(const QString& text, int characters)
{
    return text.left(characters);
}

finance_function::Type TypeOf(const QString& text)
{
    if (text.compare("SINGLE", Qt::CaseInsensitive) == 0)
        return finance_function::Type::Single;
    if (text.compare("MULTI", Qt::CaseInsensitive) == 0)
        return finance_function::Type::Multi;
    return finance_function::Type::Other;
}

finance_function::Domain DomainOf(const QString& text)
{
    if (text.compare("ALLGP", Qt::CaseInsensitive) == 0)
        return finance_function::Domain::AllShares;
    if (text.compare("ALLJJ", Qt::CaseInsensitive) == 0)
        return finance_function::Domain::AllFunds;
    if (text.compare("FIXED", Qt::CaseInsensitive) == 0)
        return finance_function::Domain::Fixed;
    return finance_function::Domain::Other;
}

finance_column ReadColumn(const Profile& file, const QString& section, int c)
{
    const auto key = [c](const char* name) { return QString(name).arg(c); };
    finance_column column;
    column.title = Cut(file.Text(section, key("COL_TITLE_%1"), "***"), 99);
    column.name = Cut(file.Text(section, key("COL_NAME_%1"), QString("col%1").arg(c)), 29);
    column.width = int16_t(file.Int(section, key("COL_WIDTH_%1")));
    column.decimals = file.Int(section, key("COL_DECIMALDIGITS_%1"));
    column.align = file.Int(section, key("COL_ALIGN_%1"));
    column.headAlign = file.Int(section, key("COL_HEADALIGN_%1"));
    column.dataType = file.Int(section, key("COL_DATATYPE_%1"), 1);
    column.formatType = file.Int(section, key("COL_FORMATTYPE_%1"));
    column.formatZero = file.Int(section, key("COL_FORMATZERO_%1"));
    column.formatInvalid = file.Int(section, key("COL_FORMATINVALID_%1"), 1);
    column.dataColorMode = file.Int(section, key("COL_DATACOLORMODE_%1"), 1);
    column.outName = Cut(file.Text(section, key("COL_OUTNAME_BJ_%1")), 29);
    column.dataRef = Cut(file.Text(section, key("COL_FORMU_%1")), 199);
    return column;
}

finance_function ReadFunction(const Profile& file, int n)
{
    const QString section = QString("GN%1").arg(n);
    const auto flag = [&](const char* key, bool fallback) { return file.Int(section, key, fallback) != 0; };
    finance_function function;
    function.name = Cut(file.Text(section, "Name", "N/A"), 27);
    function.description = Cut(file.Text(section, "Desc", "N/A"), 97);
    function.tabColor = uint32_t(file.Int(section, "SwitchColor"));
    function.indent = uint8_t(file.Int(section, "Indent"));
    function.type = TypeOf(Cut(file.Text(section, "Type"), kTextRoom));
    function.graph = flag("AssisGraph", false);
    function.domain = DomainOf(Cut(file.Text(section, "DomainType"), kTextRoom));
    if (function.domain == finance_function::Domain::Fixed)
        function.fixedStocks = Cut(file.Text(section, "DomainGP"), kTextRoom);
    const int columns = std::clamp(file.Int(section, "LIST_COLNUM"), 0, kMaxFinanceColumns);
    for (int c = 1; c <= columns; ++c)
        function.columns.push_back(ReadColumn(file, section, c));
    function.autoArrange = flag("LIST_AUTOARRANGE", true);
    function.columnHeader = flag("LIST_COLUMNHEADER", true);
    function.sortColumn = flag("LIST_SORTCOLUMN", true);
    function.headerOnTop = flag("LIST_HEADERONTOP", true);
    function.listGrid = flag("LIST_HASLISTGRID", true);
    function.changeMode = flag("LIST_CHANGEMODE", false);
    function.saveOut = flag("LIST_SAVEOUT", false);
    function.canFilter = flag("LIST_CANFILTER", false);
    function.summary = flag("LIST_SUMMARY", false);
    return function;
}

std::optional<std::vector<finance_function>> ReadFunctionFile(const QString& homeDir, int fileNumber)
{
    const QString path = QDir(homeDir).filePath(QString("CwCfg/gncfg%1.dat").arg(fileNumber));
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const Profile file(path);
    const int count = std::clamp(file.Int("GN", "GNNum"), 0, kMaxFinanceFunctions);
    if (count == 0)
        return std::nullopt;
    std::vector<finance_function> functions;
    for (int n = 1; n <= count; ++n)
        functions.push_back(ReadFunction(file, n));
    return functions;
}

} // namespace

std::vector<report_period> BuildReportPeriods(int today, int room)
{
    const int year = today / 10000;
    const int month = today / 100 % 100;
    std::vector<int> codes;
    for (int quarter = (month - 1) / 3 * 3; quarter >= 3; quarter -= 3)
        codes.push_back(year * 100 + quarter);
    for (int back = 1; back <= 4; ++back)
        for (int quarter = 12; quarter >= 3; quarter -= 3)
            codes.push_back((year - back) * 100 + quarter);
    if (int(codes.size()) > room)
        codes.resize(size_t(std::max(room, 0)));

    std::vector<report_period> periods;
    for (const int code : codes)
        periods.push_back({code, QString("%1%2 %3")
                                     .arg(code / 100, 4, 10, QChar('0'))
                                     .arg(code % 100, 2, 10, QChar('0'))
                                     .arg(QuarterName(code % 100))});
    return periods;
}

int PeriodFromKeyword(const QString& keyword, int today)
{
    const int year = today / 10000;
    const std::pair<const char*, int> prefixes[] = {{"LASTLAST", year - 2}, {"LAST", year - 1}, {"THIS", year}};
    for (const auto& [prefix, ofYear] : prefixes) {
        if (!keyword.startsWith(prefix))
            continue;
        const QString quarter = keyword.mid(int(strlen(prefix)));
        if (quarter.size() != 1 || quarter[0] < u'1' || quarter[0] > u'4')
            return 0;
        return ofYear * 100 + quarter[0].digitValue() * 3;
    }
    return 0;
}

finance_data_ref ParseDataRef(const QString& text, int today)
{
    finance_data_ref ref;
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return ref;
    ref.record = text.left(dot);
    const QString rest = text.mid(dot + 1);
    if (const qsizetype open = rest.indexOf(u'('); open >= 0) {
        ref.field = rest.left(open);
        if (const qsizetype close = rest.indexOf(u')', open); close >= 0)
            ref.period = PeriodFromKeyword(rest.mid(open + 1, close - open - 1), today);
    } else {
        ref.field = rest;
    }
    return ref;
}

std::vector<main_finance_function> ReadFunctionConfig(const QString& homeDir)
{
    const Profile file(QDir(homeDir).filePath("CwCfg/maingn.dat"));
    const int count = std::clamp(file.Int("MAINGN", "GNNum"), 0, kMaxMainFunctions);
    std::vector<main_finance_function> mains;
    for (int i = 1; i <= count; ++i) {
        main_finance_function main;
        main.name = Cut(file.Text("MAINGN", QString("GNName%1").arg(i), "N/A"), 29);
        main.description = Cut(file.Text("MAINGN", QString("GNDesc%1").arg(i), "N/A"), 99);
        main.colour = uint32_t(file.Int("MAINGN", QString("SwitchColor%1").arg(i)));
        main.fileNumber = int16_t(file.Int("MAINGN", QString("GNIndex%1").arg(i)));
        main.functions = ReadFunctionFile(homeDir, main.fileNumber);
        mains.push_back(std::move(main));
    }
    return mains;
}

void SetDefaultColours()
{
    g_financeColours = {.background = SchemeColor(ColorSlot::GridBackground),
                        .text = SchemeColor(ColorSlot::GridFixedText),
                        .grid = SchemeColor(ColorSlot::GridLine)};
    g_financeColours.font = QFont("宋体");
    g_financeColours.font.setPixelSize(14);
    g_financeColours.font.setWeight(QFont::Medium);
}

void LoadFunctionConfig()
{
    g_financeFunctions = ReadFunctionConfig(g_homeDir);
    SetDefaultColours();
}

CFinanceDataModule::~CFinanceDataModule()
{
    Release();
}

bool CFinanceDataModule::Init(std::unique_ptr<FinanceLibrary> library, const finance_login& login, int today)
{
    Release();
    m_data.assign(kFinanceRecordSize, 0);
    m_periods = BuildReportPeriods(today);
    if (!library || !library->Init(login))
        return false;
    m_library = std::move(library);
    return true;
}

void CFinanceDataModule::Release()
{
    if (m_library)
        m_library->Uninit();
    m_library.reset();
    m_records.reset();
    m_data.clear();
    m_lastFetch.reset();
}

void CFinanceDataModule::LoadStructTable()
{
    m_records.emplace();
    const int count = std::max(m_library->GetStructCount(), 0);
    for (int index = 0; index < count; ++index) {
        int fieldCount = 0;
        int id = 0;
        if (!m_library->GetStructInfo(index, fieldCount, id))
            continue;
        record_desc record{id, {}};
        for (int field = 0; field < fieldCount; ++field) {
            finance_field_desc desc;
            // A field that would reach past the record buffer is not described.
            if (m_library->GetFieldInfo(id, field, desc) && desc.size > 0 && desc.offset >= 0 &&
                desc.size <= kFinanceRecordSize - desc.offset)
                record.fields.push_back(std::move(desc));
        }
        m_records->push_back(std::move(record));
    }
}

std::optional<QString> CFinanceDataModule::GetFieldText(const QString& record, const QString& field, int market,
                                                        const stock_code_record& stock, int period, int room)
{
    if (!m_library)
        return std::nullopt;
    if (!m_records)
        LoadStructTable();
    bool isNumber = false;
    const int id = record.startsWith("CW", Qt::CaseInsensitive) ? record.mid(2).toInt(&isNumber, 16) : 0;
    if (!isNumber)
        return std::nullopt;
    const auto kind = std::find_if(m_records->begin(), m_records->end(), [id](const auto& r) { return r.id == id; });
    if (kind == m_records->end())
        return std::nullopt;
    const auto desc = std::find_if(kind->fields.begin(), kind->fields.end(), [&](const finance_field_desc& f) {
        return QString::fromLatin1(f.name).compare(field, Qt::CaseInsensitive) == 0;
    });
    if (desc == kind->fields.end())
        return std::nullopt;

    const fetch_key key{market, stock.Code(), period, record};
    if (m_lastFetch != key) {
        // A failed fetch may have left part of a record in the buffer: it answers for no stock.
        m_lastFetch.reset();
        if (m_library->GetData(stock.Code(), market, period, id, m_data) < 1)
            return std::nullopt;
        m_lastFetch = key;
    }

    const char* at = m_data.data() + desc->offset;
    const int size = desc->size;
    if (desc->type == 'c') {
        const int length = std::max(std::min(room, size) - 1, 0);
        return FromGbk(QByteArrayView(at, qstrnlen(at, uint(length))));
    }
    if (desc->type == 'f' && (size == 4 || size == 8))
        return QString::asprintf("%f", size == 4 ? double(ReadAs<float>(at)) : ReadAs<double>(at));
    if (desc->type == 'i' && size == 2)
        return QString::number(ReadAs<int16_t>(at));
    if (desc->type == 'i' && size == 4)
        return QString::number(ReadAs<int32_t>(at));
    if (desc->type == 'i' && size == 8)
        return QString::number(ReadAs<int64_t>(at));
    return QString();
}
