#include "terminal/info/finance_records.h"

#include "platform/gbk.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/stock_table.h"

#include <QDir>

#include <cstring>

namespace {

struct field_layout {
    const char* name;
    char type;
    int size;
};

struct record_layout {
    int id;
    std::vector<field_layout> fields;
};

const std::vector<record_layout>& Layouts()
{
    static const std::vector<record_layout> layouts{
        {0x1,
         {{"MGSY", 'f', 4},
          {"MGJZC", 'f', 4},
          {"JZCSYL", 'f', 4},
          {"ZGB", 'f', 4},
          {"LTGB", 'f', 4},
          {"JLR", 'f', 4},
          {"ZYSR", 'f', 4},
          {"BGQ", 'i', 4},
          {"JC", 'c', 10}}},
        {0x2,
         {{"ZZC", 'f', 4},
          {"LDZC", 'f', 4},
          {"GDZC", 'f', 4},
          {"WXZC", 'f', 4},
          {"CQTZ", 'f', 4},
          {"LDFZ", 'f', 4},
          {"CQFZ", 'f', 4},
          {"ZBGJJ", 'f', 4},
          {"JZC", 'f', 4}}},
        {0x3,
         {{"ZYSR", 'f', 4},
          {"ZYLR", 'f', 4},
          {"YYLR", 'f', 4},
          {"TZSY", 'f', 4},
          {"LRZE", 'f', 4},
          {"SHLR", 'f', 4},
          {"JLR", 'f', 4},
          {"WFPLR", 'f', 4}}},
    };
    return layouts;
}

const record_layout* LayoutOf(int id)
{
    for (const record_layout& layout : Layouts())
        if (layout.id == id)
            return &layout;
    return nullptr;
}

int OffsetOf(const record_layout& layout, size_t field)
{
    int offset = 0;
    for (size_t f = 0; f < field; ++f)
        offset += layout.fields[f].size;
    return offset;
}

QString ReportKey(int market, const QString& code, int period)
{
    return QString("%1:%2:%3").arg(market).arg(code).arg(period);
}

float Ratio(float part, float whole, float scale = 1)
{
    return whole > kMinPrice || whole < -kMinPrice ? part / whole * scale : 0;
}

// The figures of the base information under the names of the records.
QHash<QString, QString> FromBase(const stock_code_record& stock, int period)
{
    const finance_figures& f = stock.base.finance;
    const std::pair<const char*, double> values[] = {
        {"CW1.MGSY", Ratio(f.jly, f.zgb)},
        {"CW1.MGJZC", Ratio(f.jzc, f.zgb)},
        {"CW1.JZCSYL", Ratio(f.jly, f.jzc, 100)},
        {"CW1.ZGB", f.zgb},
        {"CW1.LTGB", stock.tradableShares},
        {"CW1.JLR", f.jly},
        {"CW1.ZYSR", f.zysy},
        {"CW1.BGQ", period},
        {"CW2.ZZC", f.zzc},
        {"CW2.LDZC", f.ldzc},
        {"CW2.GDZC", f.gdzc},
        {"CW2.WXZC", f.wxzc},
        {"CW2.CQTZ", f.cqtz},
        {"CW2.LDFZ", f.ldfz},
        {"CW2.CQFZ", f.cqfz},
        {"CW2.ZBGJJ", f.zbgjj},
        {"CW2.JZC", f.jzc},
        {"CW3.ZYSR", f.zysy},
        {"CW3.ZYLR", f.zyly},
        {"CW3.YYLR", f.yyly},
        {"CW3.TZSY", f.tzsy},
        {"CW3.LRZE", f.lyze},
        {"CW3.SHLR", f.shly},
        {"CW3.JLR", f.jly},
        {"CW3.WFPLR", f.wfply},
    };
    QHash<QString, QString> report;
    for (const auto& [key, value] : values)
        report.insert(key, QString::number(value, 'g', 10));
    report.insert("CW1.JC", stock.Name());
    return report;
}

} // namespace

std::unique_ptr<FinanceLibrary> LoadPomvelModule()
{
    return std::make_unique<CFinanceRecordLibrary>();
}

int CFinanceRecordLibrary::LatestPeriod(const base_information& base)
{
    const int months = int(base.reportMonths);
    if (base.updateDate <= 0 || months < 3 || months > 12 || months % 3 != 0)
        return 0;
    const int year = base.updateDate / 10000;
    return (months <= base.updateDate / 100 % 100 ? year : year - 1) * 100 + months;
}

bool CFinanceRecordLibrary::Init(const finance_login& login)
{
    m_reports.clear();
    const Profile file(QDir(login.homeDir).filePath("CwCfg/cwdata.dat"));
    for (const QString& section : file.Sections()) {
        QHash<QString, QString>& report = m_reports[section];
        for (const QString& key : file.Keys(section))
            report.insert(key.toUpper(), file.Text(section, key));
    }
    return true;
}

int CFinanceRecordLibrary::GetData(const QString& code, int market, int period, int recordId, std::span<char> buffer)
{
    const record_layout* layout = LayoutOf(recordId);
    const stock_code_record* stock = g_stockTable->FindRecord(code, market);
    if (!layout || !stock)
        return 0;
    const int latest = LatestPeriod(stock->base);
    QHash<QString, QString> report;
    if (latest != 0 && (period == 0 || period == latest))
        report = FromBase(*stock, latest);
    else if (const auto found = m_reports.constFind(ReportKey(market, code, period)); found != m_reports.cend())
        report = *found;
    const QString prefix = QString("CW%1.").arg(recordId, 0, 16).toUpper();
    const bool any = std::any_of(layout->fields.begin(), layout->fields.end(),
                                 [&](const field_layout& field) { return report.contains(prefix + field.name); });
    if (!any)
        return 0;

    std::fill(buffer.begin(), buffer.end(), 0);
    for (size_t f = 0; f < layout->fields.size(); ++f) {
        const field_layout& field = layout->fields[f];
        char* at = buffer.data() + OffsetOf(*layout, f);
        const QString text = report.value(prefix + field.name);
        if (field.type == 'c') {
            const QByteArray bytes = ToGbk(text).left(field.size - 1);
            memcpy(at, bytes.constData(), size_t(bytes.size()));
        } else if (field.type == 'f') {
            const float value = text.toFloat();
            memcpy(at, &value, sizeof value);
        } else {
            const int32_t value = text.toInt();
            memcpy(at, &value, sizeof value);
        }
    }
    return 1;
}

void CFinanceRecordLibrary::Uninit()
{
    m_reports.clear();
}

int CFinanceRecordLibrary::GetStructCount()
{
    return int(Layouts().size());
}

bool CFinanceRecordLibrary::GetStructInfo(int index, int& fieldCount, int& recordId)
{
    if (index < 0 || index >= GetStructCount())
        return false;
    const record_layout& layout = Layouts()[size_t(index)];
    fieldCount = int(layout.fields.size());
    recordId = layout.id;
    return true;
}

bool CFinanceRecordLibrary::GetFieldInfo(int recordId, int field, finance_field_desc& desc)
{
    const record_layout* layout = LayoutOf(recordId);
    if (!layout || field < 0 || field >= int(layout->fields.size()))
        return false;
    const field_layout& f = layout->fields[size_t(field)];
    desc = {f.type, f.size, OffsetOf(*layout, size_t(field)), f.name};
    return true;
}
