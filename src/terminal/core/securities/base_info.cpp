#include "terminal/core/securities/base_info.h"

#include "libs/dbase/dbf_table.h"
#include "platform/bytes.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/reg_file.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"

#include <QHash>

#include <algorithm>

namespace {

struct FinanceField {
    const char* name;
    double scale;
};

// The file has its amounts in units of 1,000 yuan.
constexpr double kAmount = 0.1;

// In the order of finance_figures.
constexpr FinanceField kFinanceFields[] = {
    {"ZGB", 1},        {"GJG", 1},        {"FQRFRG", 1},      {"FRG", 1},          {"BG", 1},
    {"HG", 1},         {"ZGG", 1},        {"ZZC", kAmount},   {"LDZC", kAmount},   {"GDZC", kAmount},
    {"WXZC", kAmount}, {"CQTZ", kAmount}, {"LDFZ", kAmount},  {"CQFZ", kAmount},   {"ZBGJJ", kAmount},
    {"JZC", kAmount},  {"ZYSY", kAmount}, {"ZYLY", kAmount},  {"QTLY", kAmount},   {"YYLY", kAmount},
    {"TZSY", kAmount}, {"BTSY", kAmount}, {"YYWSZ", kAmount}, {"SNSYTZ", kAmount}, {"LYZE", kAmount},
    {"SHLY", kAmount}, {"JLY", kAmount},  {"WFPLY", kAmount}, {"TZMGJZ", 1},
};
constexpr size_t kFinanceFieldCount = std::size(kFinanceFields);

DbfTable MakeBaseTable()
{
    constexpr auto kNumeric = DbfField::Type::Numeric;
    std::vector<DbfField> fields{{"SC", DbfField::Type::Character, 1},
                                 {"GPDM", DbfField::Type::Character, kStockCodeLength},
                                 {"GXRQ", kNumeric, 8},
                                 {"SSDATE", kNumeric, 8},
                                 {"DY", kNumeric, 4},
                                 {"HY", kNumeric, 4},
                                 {"ZBNB", kNumeric, 2},
                                 {"LTAG", kNumeric, 18, 6}};
    for (const FinanceField& field : kFinanceFields)
        fields.push_back({field.name, kNumeric, 18, 6});
    return DbfTable(fields);
}

class BaseTable {
public:
    explicit BaseTable(DbfTable& table) : m_table(table)
    {
        for (size_t i = 0; i < kFinanceFieldCount; ++i)
            m_finance[i] = table.Column(kFinanceFields[i].name);
    }

    stock_code_record* FindRecord(int row) const
    {
        return g_stockTable->FindRecord(m_table.Text(row, m_code),
                                        m_market < 0 ? kAnyMarket : m_table.Int(row, m_market));
    }

    void CopyTo(stock_code_record& record, int row) const
    {
        const float months = float(m_table.Number(row, m_months));
        record.tradableShares = float(m_table.Number(row, m_tradable));
        record.base = {.region = Saturate<int16_t>(m_table.Int(row, m_region)),
                       .industry = Saturate<int16_t>(m_table.Int(row, m_industry)),
                       .updateDate = m_table.Int(row, m_updated),
                       .listingDate = m_table.Int(row, m_listed),
                       .finance = Finance(row),
                       .reportMonths = months > 0 ? months : 12};
    }

    // The record as the server sent it, in the file's units.
    void Store(const stock_code_record& record)
    {
        const int row = RowFor(record);
        m_table.SetText(row, m_code, record.Code());
        m_table.SetText(row, m_market, QString::number(record.market));
        m_table.SetNumber(row, m_tradable, record.tradableShares);
        m_table.SetNumber(row, m_updated, record.base.updateDate);
        m_table.SetNumber(row, m_listed, record.base.listingDate);
        m_table.SetNumber(row, m_region, record.base.region);
        m_table.SetNumber(row, m_industry, record.base.industry);
        m_table.SetNumber(row, m_months, record.base.reportMonths);
        const auto figures = std::bit_cast<std::array<float, kFinanceFieldCount>>(record.base.finance);
        for (size_t i = 0; i < kFinanceFieldCount; ++i)
            m_table.SetNumber(row, m_finance[i], figures[i]);
    }

private:
    // A table without the market column is matched by the code alone.
    int RowFor(const stock_code_record& record)
    {
        if (m_rowOfSecurity.isEmpty())
            for (int row = m_table.RowCount() - 1; row >= 0; --row)
                m_rowOfSecurity[{m_table.Int(row, m_market), m_table.Text(row, m_code)}] = row;
        const std::pair key(m_market < 0 ? 0 : int(record.market), record.Code());
        if (!m_rowOfSecurity.contains(key))
            m_rowOfSecurity[key] = m_table.AppendRow();
        return m_rowOfSecurity[key];
    }

    finance_figures Finance(int row) const
    {
        std::array<float, kFinanceFieldCount> figures;
        for (size_t i = 0; i < kFinanceFieldCount; ++i)
            figures[i] = float(m_table.Number(row, m_finance[i]) * kFinanceFields[i].scale);
        return std::bit_cast<finance_figures>(figures);
    }

    DbfTable& m_table;
    QHash<std::pair<int, QString>, int> m_rowOfSecurity; // made at the first Store
    const int m_code = m_table.Column("GPDM");
    const int m_market = m_table.Column("SC");
    const int m_tradable = m_table.Column("LTAG");
    const int m_updated = m_table.Column("GXRQ");
    const int m_listed = m_table.Column("SSDATE");
    const int m_region = m_table.Column("DY");
    const int m_industry = m_table.Column("HY");
    const int m_months = m_table.Column("ZBNB");
    std::array<int, kFinanceFieldCount> m_finance;
};

void DropUnusedFigures(stock_code_record& record)
{
    finance_figures& finance = record.base.finance;
    finance.gjg = finance.fqrfrg = finance.frg = finance.zgg = 0;
    if (record.tradableShares < kMinPrice)
        record.tradableShares = 0;
    if (finance.zgb < kMinPrice)
        finance.zgb = 0;
    if (IsBondOrRepo(GetSecurityKind(&record)))
        record.base = {};
}

constexpr int kMaxConceptSectors = 100;
constexpr int kMaxConceptMembers = 400;

struct [[gnu::packed]] concept_sector_record {
    GbkText<8> name;
    uint8_t unused8;
    int16_t memberCount;
    uint16_t unused11;
    GbkText<kStockCodeLength + 1> members[kMaxConceptMembers];
};
static_assert(sizeof(concept_sector_record) == 2813);

ConceptSector ResolveMembers(const concept_sector_record& stored)
{
    ConceptSector sector{stored.name.Text(), {}};
    for (int i = 0; i < std::min<int>(stored.memberCount, kMaxConceptMembers); ++i) {
        const StockIndex stock = g_stockTable->FindIndexAnyMarket(stored.members[i].Text().left(kStockCodeLength));
        if (stock != kNoStock)
            sector.members.push_back(stock);
    }
    return sector;
}

} // namespace

QString BaseTablePath()
{
    return HqCachePath("base.dbf");
}

bool UpdateBaseTable(std::span<const stock_code_record> shenzhen, std::span<const stock_code_record> shanghai)
{
    DbfTable table = DbfTable::Load(BaseTablePath()).value_or(MakeBaseTable());
    BaseTable rows(table);
    for (const auto market : {shenzhen, shanghai})
        for (const stock_code_record& record : market)
            if (record.baseInfoChanges > 0)
                rows.Store(record);
    return table.Save(BaseTablePath());
}

void LoadBaseInfo()
{
    auto table = DbfTable::Load(BaseTablePath());
    if (!table) {
        ShowMessageBox("打开base.dbf文件失败!");
        return;
    }
    const int stockCount = g_stockTable->GetStockCount();
    for (StockIndex stock = 0; stock < stockCount; ++stock)
        g_stockTable->GetRecord(stock)->tradableShares = 0;

    // Of two rows for one security the first holds.
    const BaseTable rows(*table);
    for (int row = 0; row < table->RowCount(); ++row)
        if (stock_code_record* record = rows.FindRecord(row); record && record->tradableShares < kMinPrice)
            rows.CopyTo(*record, row);

    for (StockIndex stock = 0; stock < stockCount; ++stock)
        DropUnusedFigures(*g_stockTable->GetRecord(stock));
}

void LoadConceptSectors()
{
    g_conceptSectors.clear();
    const auto file = CRegFile::Load(HqCachePath("block.dat"), "Registry ver:1.0 (1999-9-28)");
    if (!file)
        return;
    const QByteArray countBytes = file->ReadValue("Block\\").value_or(QByteArray());
    const QByteArray sectorBytes = file->ReadValue("Block\\Val").value_or(QByteArray());
    const int count = std::min<int>(ByteReader(countBytes).I16(), kMaxConceptSectors);

    ByteReader sectors(sectorBytes);
    for (int i = 0; i < count && !sectors.Overran(); ++i)
        g_conceptSectors.push_back(ResolveMembers(sectors.Read<concept_sector_record>()));
    if (sectors.Overran())
        g_conceptSectors.clear();
}

const QStringList& RegionNames()
{
    static const QStringList names{"黑龙江",   "新疆板块", "吉林板块", "甘肃板块", "辽宁板块", "青海板块", "北京板块",
                                   "陕西板块", "天津板块", "广西板块", "河北板块", "广东板块", "河南板块", "宁夏板块",
                                   "山东板块", "上海板块", "山西板块", "深圳板块", "湖北板块", "福建板块", "湖南板块",
                                   "江西板块", "四川板块", "安徽板块", "重庆板块", "江苏板块", "云南板块", "浙江板块",
                                   "贵州板块", "海南板块", "西藏板块", "内蒙板块"};
    return names;
}

const QStringList& IndustryNames()
{
    static const QStringList names{
        "金融行业", "首饰加工", "钢铁行业", "家具行业", "石油行业", "公路桥梁", "汽车制造", "交通运输", "医疗器械",
        "酒店旅游", "房地产业", "商业百货", "物资外贸", "食品行业", "纺织行业", "电力行业", "农林牧渔", "传媒娱乐",
        "化工行业", "煤炭行业", "建筑建材", "水泥行业", "家电行业", "电子信息", "综合行业", "机械行业", "化纤行业",
        "农药化肥", "电器行业", "摩托车",   "开发区",   "自行车",   "船舶制造", "生物制药", "电子器件", "有色金属",
        "酿酒行业", "造纸行业", "环保行业", "陶瓷行业", "服装鞋类", "供水供气", "发电设备", "制笔行业", "纺织机械",
        "印刷包装", "塑料制品", "玻璃行业", "飞机制造", "感光材料", "仪器仪表", "其它行业"};
    return names;
}
