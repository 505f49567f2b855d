#include "terminal/grid/columns/builtin_columns.h"

#include "platform/numbers.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/column_files.h"
#include "terminal/core/time/sessions.h"

namespace {

using Row = const QuoteRow&;
using Finance = finance_figures;

constexpr double kWan = 10000;
constexpr int kExpiryColumn = 106;

Quantity When(bool condition, double value)
{
    return condition ? Quantity(value) : Quantity();
}

Quantity Positive(double value)
{
    return value > kMinPrice ? Quantity(value) : Quantity::SortedAsZero();
}

// Of figures that are absent when they are no more than 1.
Quantity Per(double value, double base)
{
    return base > 1 ? Quantity(value / base) : Quantity();
}

const Finance& FinanceOf(Row row)
{
    return row.record.base.finance;
}

ds_quote_extra Extra(Row row)
{
    return g_stockTable->GetDsQuoteExtra(&row.record);
}

// During the opening auction there is no trade yet, and both sides show the price at which they would meet.
Quantity Change(Row row)
{
    const quote_snapshot& quote = row.quote;
    const bool auction = std::abs(quote.bidPrice[0] - quote.askPrice[0]) < kMinPrice;
    const float price = quote.last > kMinPrice || !auction ? quote.last : quote.bidPrice[0];
    return price > kMinPrice ? Quantity(price - quote.prevClose) : Quantity::SortedAsZero();
}

Quantity AsPercentOfClose(Row row, Quantity part)
{
    if (row.quote.prevClose <= kMinPrice)
        return {};
    part.value = part.value / row.quote.prevClose * 100;
    return part;
}

Quantity Amplitude(Row row)
{
    const quote_snapshot& quote = row.quote;
    Quantity range = quote.high > kMinPrice && quote.low > kMinPrice ? quote.high - quote.low : 0;
    range.shown = quote.last > kMinPrice;
    return AsPercentOfClose(row, range);
}

Quantity EarningsRatio(Row row)
{
    if (!IsMainMarket(row.record.market))
        return When(row.quote.openInterest > 0, row.quote.openInterest);
    const float months = row.record.base.reportMonths;
    const Quantity perShare = Per(months > 0 ? FinanceOf(row).jly * 12 / months : 0, FinanceOf(row).zgb);
    const float price = row.quote.LastOrPrevClose();
    return perShare.shown && perShare.value > kMinPrice && price > kMinPrice ? price / perShare.value : Quantity();
}

// The five bid volumes, and the five ask volumes times `askSign`.
double BookVolume(Row row, int askSign)
{
    double sum = 0;
    for (int level = 0; level < kBookLevels; ++level)
        sum += row.quote.bidVolume[level] + askSign * double(row.quote.askVolume[level]);
    return sum;
}

Quantity Ratio(double value, double base)
{
    return base != 0 ? Quantity(value / base) : Quantity();
}

int ElapsedMinutes(Row row)
{
    if (IsMainMarket(row.record.market))
        return row.context.elapsedMinutes[row.record.market];
    const ds_trading_times* times = g_stockTable->GetDsMarketTimes(row.record.dsTimesIndex);
    return GetDsElapsedMinutes(times, Extra(row).tradingDate != GetTradingDate(times));
}

Quantity VolumeRatio(Row row)
{
    const double usual = row.record.averageMinuteVolume;
    return usual >= 1 ? Ratio(row.quote.volume, ElapsedMinutes(row) * usual) : Quantity();
}

Quantity Turnover(Row row, double trades)
{
    const double shares = row.record.tradableShares * kWan;
    return shares > 1 ? Ratio(double(row.quote.volume) * row.record.volumeUnit * 100 / shares, trades) : Quantity();
}

Quantity Strength(Row row)
{
    const quote_snapshot& quote = row.quote;
    Quantity strength = AsPercentOfClose(row, quote.LastOrPrevClose() - quote.prevClose);
    if (strength.shown)
        strength.value -= row.context.indexChange[row.record.market == MARKET_SZ ? MARKET_SZ : MARKET_SH] * 100;
    return strength;
}

Quantity RiseSpeed(Row row)
{
    return When(g_isOnline && row.record.riseSpeed != REPORT_NO_VALUE && row.quote.last > kMinPrice,
                row.record.riseSpeed);
}

double BookValue(const Finance& finance)
{
    return finance.zgb > 1 && std::abs(finance.jzc) > kMinPrice ? finance.jzc / finance.zgb : finance.tzmgjz;
}

Quantity PriceToBook(Row row)
{
    const float price = row.quote.LastOrPrevClose() > kMinPrice ? row.quote.LastOrPrevClose() : row.record.prevClose;
    const double bookValue = BookValue(FinanceOf(row));
    return bookValue > kMinPrice ? price / bookValue : Quantity();
}

Quantity DsEarningsRatio(Row row)
{
    const float ratio = Extra(row).share.priceEarnings;
    return ratio > 0 && ratio < kWan ? ratio : 0;
}

enum Trait : unsigned {
    NoIndex = 1,      // an index shows no value
    BlankIndex = 3,   // nor even dashes
    Figure = 4 | 3,   // of the accounts; exported with three decimals
    Reported = 8 | 1, // followed by the quarter of the report
};

struct BuiltinColumn {
    const char* caption;
    TextForm form;
    Tint tint;
    unsigned traits;
    Quantity (*value)(Row);

    bool Has(Trait trait) const { return (traits & trait) == trait; }
};

#define VALUE(expression) []([[maybe_unused]] Row row) -> Quantity { return expression; }

using enum TextForm;
constexpr Tint kLevel = Tint::Level;
constexpr Tint kOther = Tint::Other;
constexpr Tint kVolume = Tint::Volume;
constexpr Tint kVsClose = Tint::AgainstClose;
constexpr Tint kSign = Tint::BySign;

// By id.
// clang-format off
const BuiltinColumn kColumns[] = {
    {"代码",       Words,   Tint::Name, 0,       VALUE(Quantity())}, // 0
    {"名称",       Words,   Tint::Name, 0,       VALUE(Quantity())},
    {"昨收",       Price,   kLevel,     0,       VALUE(row.quote.prevClose)},
    {"今开",       Price,   kVsClose,   0,       VALUE(Positive(row.quote.open))},
    {"最高",       Price,   kVsClose,   0,       VALUE(Positive(row.quote.high))},
    {"最低",       Price,   kVsClose,   0,       VALUE(Positive(row.quote.low))},
    {"现价",       Price,   kVsClose,   0,       VALUE(Positive(row.quote.last))},
    {"买入价",     Price,   kVsClose,   NoIndex, VALUE(Positive(row.quote.bidPrice[0]))},
    {"卖出价",     Price,   kVsClose,   NoIndex, VALUE(Positive(row.quote.askPrice[0]))},
    {"总量",       Volume,  kVolume,    0,       VALUE(row.quote.volume)},
    {"总金额",     Amount,  kOther,     0,       VALUE(When(row.record.category != MarketCategory::Futures, row.quote.amount))}, // 10
    {"现量",       Volume,  Tint::ByTrade, NoIndex, VALUE(row.quote.currentVolume)},
    {"日涨跌",     Price,   kSign,      0,       Change},
    {"笔涨跌",     Price,   kSign,      0,       VALUE(row.quote.last < kMinPrice ? 0 : row.quote.tickChange)},
    {"涨幅%",      Fixed2,  kSign,      0,       VALUE(AsPercentOfClose(row, Change(row)))},
    {"振幅%",      Fixed2,  kOther,     0,       Amplitude},
    {"均价",       Price,   kVsClose,   0,       VALUE(GetAveragePrice(&row.record, row.quote))},
    {"市盈率",     Fixed2,  kOther,     NoIndex, EarningsRatio},
    {"委比%",      Fixed2,  kSign,      NoIndex, VALUE(Ratio(BookVolume(row, -1) * 100, BookVolume(row, 1)))},
    {"内盘",       Volume,  Tint::Down, NoIndex, VALUE(row.quote.innerVolume)},
    {"外盘",       Volume,  Tint::Up,   NoIndex, VALUE(row.quote.outerVolume)}, // 20
    {"内外比",     Fixed2,  kOther,     NoIndex, VALUE(Ratio(row.quote.innerVolume, row.quote.outerVolume))},
    {"委量差",     Volume,  kOther,     NoIndex, VALUE(BookVolume(row, -1))},
    {"买量一",     Volume,  kVolume,    NoIndex, VALUE(row.quote.bidVolume[0])},
    {"卖量一",     Volume,  kVolume,    NoIndex, VALUE(row.quote.askVolume[0])},
    {"买价一",     Price,   kVsClose,   NoIndex, VALUE(Positive(row.quote.bidPrice[0]))},
    {"卖价一",     Price,   kVsClose,   NoIndex, VALUE(Positive(row.quote.askPrice[0]))},
    {"买价二",     Price,   kVsClose,   NoIndex, VALUE(Positive(row.quote.bidPrice[1]))},
    {"买量二",     Volume,  kVolume,    NoIndex, VALUE(row.quote.bidVolume[1])},
    {"卖价二",     Price,   kVsClose,   NoIndex, VALUE(Positive(row.quote.askPrice[1]))},
    {"卖量二",     Volume,  kVolume,    NoIndex, VALUE(row.quote.askVolume[1])}, // 30
    {"买价三",     Price,   kVsClose,   NoIndex, VALUE(Positive(row.quote.bidPrice[2]))},
    {"买量三",     Volume,  kVolume,    NoIndex, VALUE(row.quote.bidVolume[2])},
    {"卖价三",     Price,   kVsClose,   NoIndex, VALUE(Positive(row.quote.askPrice[2]))},
    {"卖量三",     Volume,  kVolume,    NoIndex, VALUE(row.quote.askVolume[2])},
    {"量比",       Fixed2,  kOther,     NoIndex, VolumeRatio},
    {"换手%",      Fixed2,  kOther,     NoIndex, VALUE(Turnover(row, 1))},
    {"流通股本",   Fixed2,  kOther,     NoIndex, VALUE(row.record.tradableShares)},
    {"流通市值",   HundredMillions, kOther, NoIndex, VALUE(row.quote.LastOrPrevClose() * row.record.tradableShares / kWan)},
    {"总市值",     HundredMillions, kOther, NoIndex, VALUE(row.quote.LastOrPrevClose() * (FinanceOf(row).zgb - FinanceOf(row).hg) / kWan)},
    {"多空平衡",   Price,   kVsClose,   NoIndex, VALUE(row.record.balancePrice)}, // 40
    {"多头获利",   Price,   kVsClose,   NoIndex, VALUE(When(row.record.longShortSide == 1, row.record.targetPrice))},
    {"多头止损",   Price,   kVsClose,   NoIndex, VALUE(When(row.record.longShortSide == 1, row.record.stopPrice))},
    {"空头回补",   Price,   kVsClose,   NoIndex, VALUE(When(row.record.longShortSide == 0, row.record.targetPrice))},
    {"空头止损",   Price,   kVsClose,   NoIndex, VALUE(When(row.record.longShortSide == 0, row.record.stopPrice))},
    {"强弱度%",    Fixed2,  kOther,     0,       Strength},
    {"涨速%",      Fixed2,  kSign,      0,       RiseSpeed},
    {"活跃度",     Integer, kOther,     NoIndex, VALUE(Positive(row.record.activity))},
    {"每笔均量",   Fixed2,  kVolume,    NoIndex, VALUE(Ratio(row.quote.volume, row.quote.activity))},
    {"每笔换手",   Fixed4,  kOther,     NoIndex, VALUE(Turnover(row, row.quote.activity))},
    {"更新日期",   Integer, kLevel,     BlankIndex, VALUE(row.record.base.updateDate)}, // 50
    {"上市日期",   Integer, kLevel,     NoIndex, VALUE(Positive(row.record.base.listingDate))},
    {"总股本(万)", Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).zgb)},
    {"国家股",     Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).gjg)},
    {"发起股",     Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).fqrfrg)},
    {"法人股",     Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).frg)},
    {"B股(或A)",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).bg)},
    {"H股",        Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).hg)},
    {"职工股",     Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).zgg)},
    {"总资产(万)", Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).zzc)},
    {"流动资产",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).ldzc)}, // 60
    {"固定资产",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).gdzc)},
    {"无形资产",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).wxzc)},
    {"长期投资",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).cqtz)},
    {"流动负债",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).ldfz)},
    {"长期负债",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).cqfz)},
    {"公积金",     Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).zbgjj)},
    {"净资产",     Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).jzc)},
    {"主营收入",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).zysy)},
    {"主营利润",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).zyly)},
    {"市净率",     Fixed2,  kLevel,     Figure,  PriceToBook}, // 70
    {"营业利润",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).yyly)},
    {"投资收益",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).tzsy)},
    {"经营现金流", Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).btsy)},
    {"总现金流",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).yywsz)},
    {"存货",       Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).snsytz)},
    {"利润总额",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).lyze)},
    {"税后利润",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).shly)},
    {"净利润",     Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).jly)},
    {"未分利润",   Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).wfply)},
    {"调整后净资", Fixed2,  kLevel,     Figure,  VALUE(FinanceOf(row).tzmgjz)}, // 80
    {"净益率%",    Fixed2,  kLevel,     Reported, VALUE(Per(FinanceOf(row).jly * 100.0, FinanceOf(row).jzc))},
    {"每股未分配", Fixed2,  kLevel,     NoIndex, VALUE(Per(FinanceOf(row).wfply, FinanceOf(row).zgb))},
    {"每股收益",   Price,   kLevel,     Reported, VALUE(Per(FinanceOf(row).jly, FinanceOf(row).zgb))},
    {"每股公积",   Fixed2,  kLevel,     NoIndex, VALUE(Per(FinanceOf(row).zbgjj, FinanceOf(row).zgb))},
    {"每股净资",   Fixed2,  kLevel,     NoIndex, VALUE(When(FinanceOf(row).zgb > 1, BookValue(FinanceOf(row))))},
    {"权益比%",    Fixed2,  kLevel,     NoIndex, VALUE(Per(FinanceOf(row).jzc * 100.0, FinanceOf(row).zzc))},
    {"",           Words,   kLevel,     0,       VALUE(Quantity())},
    {"外汇简称",   Words,   Tint::Name, 0,       VALUE(Quantity())},
    {"结算",       Price,   kVsClose,   0,       VALUE(row.quote.settlementPrice)},
    {"昨结",       Price,   kVsClose,   0,       VALUE(row.quote.askPrice[2])}, // 90
    {"买卖差价",   Fixed3,  kOther,     0,       VALUE(Extra(row).spread)},
    {"单位",       Integer, kOther,     0,       VALUE(Extra(row).unit)},
    {"币种",       Words,   kLevel,     0,       VALUE(Quantity())},
    {"均价",       Price,   kVsClose,   0,       VALUE(Extra(row).share.averagePrice)},
    {"收益率",     Price,   kSign,      0,       VALUE(Extra(row).share.yield)},
    {"年最高",     Price,   kVsClose,   0,       VALUE(Extra(row).share.yearHigh)},
    {"年最低",     Price,   kVsClose,   0,       VALUE(Extra(row).share.yearLow)},
    {"参考价",     Price,   kVsClose,   0,       VALUE(Extra(row).share.referencePrice)},
    {"参考量",     Fixed0,  kVolume,    0,       VALUE(Extra(row).share.referenceVolume)},
    {"市值",       Amount,  kOther,     0,       VALUE(Extra(row).share.marketValue)}, // 100
    {"市盈",       Fixed3,  kOther,     0,       DsEarningsRatio},
    {"溢价",       Fixed3,  kOther,     0,       VALUE(Extra(row).share.premium)},
    {"贡杆比率",   Fixed3,  kOther,     0,       VALUE(Extra(row).share.leverage)},
    {"行使价",     Price,   kVsClose,   0,       VALUE(Extra(row).share.exercisePrice)},
    {"换购比率",   Fixed3,  kOther,     0,       VALUE(Extra(row).share.conversionRatio)},
    {"到期日",     Words,   kOther,     0,       VALUE(Quantity())},
    {"仓差",       Fixed0,  kVsClose,   0,       VALUE(double(row.quote.openInterest) - Extra(row).futures.prevOpenInterest)},
    {"开仓",       Integer, Tint::Down, NoIndex, VALUE(row.quote.openingVolume)},
    {"平仓",       Integer, Tint::Down, NoIndex, VALUE(double(row.quote.volume) - row.quote.openingVolume)},
};

constexpr catalogue_field kCatalogue[] = {
    {"$ZQDM", 0},               {"$ZQJC", 1},             {"$ZRSP", 2},                    {"$JRKP", 3},
    {"$ZGCJ", 4},               {"$ZDCJ", 5},             {"$ZJCJ", 6},                    {"$ZGJM", 7, "叫买价"},
    {"$ZDJM", 8, "叫卖价"},     {"$CJL", 9, "总手"},      {"$XS", 11, "现手"},             {"$QRSD", 12},
    {"$QBSD", 13},              {"$ZAF", 14},             {"$ZEF", 15, "振幅"},            {"$JUNJ", 16},
    {"$SYL", 17},               {"$WTB", 18, "委比"},     {"$LP", 19},                     {"$WP", 20},
    {"$LWB", 21},               {"$WLC", 22},             {"$LIANGB", 35},                 {"$J_HSL", 36, "换手率"},
    {"$J_LTGB", 37},            {"$J_LTSZ", 38},          {"$J_ZSZ", 39},                  {"$DKPH", 40},
    {"$DTHL", 41},              {"$DTZS", 42},            {"$KTHB", 43},                   {"$KTZS", 44},
    {"$QRD", 45, "强弱度"},     {"$ZANGSU", 46},          {"$HYD", 47},                    {"$MBZL", 48},
    {"$MBHSL", 49},             {"$J_START", 51},         {"$J_ZGB", 52, "总股本"},        {"$J_BG", 56, "B股"},
    {"$J_HG", 57},              {"$J_LDZC", 60},          {"$J_ZZC", 59, "总资产(万元)"},  {"$J_GDZC", 61},
    {"$J_WXZC", 62},            {"$J_CQTZ", 63},          {"$J_LDFZ", 64},                 {"$J_CQFZ", 65},
    {"$J_JZC", 67},             {"$J_ZYSY", 68},          {"$J_ZBGJJ", 66, "资本公积金"},  {"$J_ZYLY", 69},
    {"$SJL", 70},               {"$J_YYLY", 71},          {"$J_BTSY", 73, "经营现金流量"}, {"$J_TZSY", 72},
    {"$J_SNSYTZ", 75},          {"$J_LYZE", 76},          {"$J_YYWSZ", 74, "总现金流量"},  {"$J_SHLY", 77},
    {"$J_JLY", 78},             {"$J_MGWFP", 82},         {"$J_WFPLY", 79, "未分配利润"},  {"$J_MGSY", 83},
    {"$J_TZMGJZ", 80, "调整每股净资产"}, {"$J_MGGJJ", 84, "每股公积金"}, {"$J_MGJZC", 85, "每股净资产"},
    {"$J_GDQYB", 86, "股东权益比"},
};
// clang-format on
static_assert(std::size(kColumns) == kGridColumnCount && std::size(kCatalogue) == 68);

#undef VALUE

QString GetReportMark(float months)
{
    return months == 3 ? "㈠" : months == 6 ? "㈡" : months == 9 ? "㈢" : months == 12 ? "㈣" : "";
}

GridCell GetWordsCell(int id, Row row)
{
    const stock_code_record& record = row.record;
    switch (id) {
    case kCodeColumn: return {record.Code(), ColorSlot::GridName};
    case kNameColumn: {
        const bool own = row.context.marksOwnStocks && IsInOwnList(&record);
        return {.text = record.Name(), .color = own ? ColorSlot::GridOther : ColorSlot::GridName, .nameOf = &record};
    }
    case kInitialsColumn: return {record.initials.Text(), ColorSlot::GridName};
    case kExpiryColumn: return {Extra(row).expiryDate.Text(), ColorSlot::ChartText};
    default: return {kNoValueText};
    }
}

void TintByTrade(GridCell& cell, Row row)
{
    constexpr uint32_t kBigOrderColor = 0xC000C0;
    const int direction = row.quote.TradeDirection();
    cell.color = direction == 0 ? ColorSlot::GridUp : direction == 1 ? ColorSlot::GridDown : ColorSlot::GridUnchanged;
    if (IsMainMarket(row.record.market) && IsBigOrderVolume(row.quote.currentVolume, &row.record))
        cell.ownColor = kBigOrderColor;
}

} // namespace

ColumnContext ColumnContext::Now(bool marksOwnStocks)
{
    ColumnContext context{.marksOwnStocks = marksOwnStocks};
    for (const int market : {MARKET_SZ, MARKET_SH}) {
        const quote_snapshot index = g_stockTable->GetQuoteByCode(market == MARKET_SZ ? "399001" : "999999", market);
        if (index.last > kMinPrice && index.prevClose > kMinPrice)
            context.indexChange[market] = (index.last - index.prevClose) / index.prevClose;
        context.elapsedMinutes[market] = GetElapsedTradeMinutes(GetMarketSessions(market));
    }
    return context;
}

QString FormatCellNumber(double value, TextForm form, int decimals)
{
    switch (form) {
    case Words: return {};
    case Price: break;
    case Fixed0: decimals = 0; break;
    case Fixed2: decimals = 2; break;
    case Fixed3: decimals = 3; break;
    case Fixed4: decimals = 4; break;
    case Integer: return QString::number(Saturate<qint64>(value));
    case Volume: return FormatVolume(Saturate<int64_t>(value)).trimmed();
    case Amount: return FormatAmount(value).trimmed();
    case HundredMillions: return FormatNumber(float(value), 2) + u'亿';
    }
    return FormatNumber(float(value), decimals);
}

ColorSlot GetTintColor(Tint tint, double value, double close)
{
    switch (tint) {
    case Tint::Other: return ColorSlot::ChartText;
    case Tint::Volume: return ColorSlot::GridVolume;
    case Tint::Name: return ColorSlot::GridName;
    case Tint::Up: return ColorSlot::GridUp;
    case Tint::Down: return ColorSlot::GridDown;
    case Tint::AgainstClose: return CompareColor(value, close);
    case Tint::BySign: return CompareColor(value, 0);
    default: return ColorSlot::GridUnchanged;
    }
}

QString GetColumnCaption(int id)
{
    return kColumns[id].caption;
}

CellStyle GetColumnStyle(int id)
{
    return {kColumns[id].form, kColumns[id].tint};
}

bool IsColumnLeftAligned(int id)
{
    return kColumns[id].tint == Tint::Name;
}

Quantity GetColumnValue(int id, const QuoteRow& row)
{
    const BuiltinColumn& column = kColumns[id];
    return column.Has(NoIndex) && IsIndexRecord(&row.record) ? Quantity() : column.value(row);
}

GridCell GetColumnCell(int id, const QuoteRow& row, int decimals)
{
    const BuiltinColumn& column = kColumns[id];
    if (column.form == Words)
        return GetWordsCell(id, row);
    const Quantity quantity = GetColumnValue(id, row);
    if (!quantity.shown)
        return {column.Has(BlankIndex) && IsIndexRecord(&row.record) ? "" : kNoValueText};

    const bool isOpenInterest = id == kEarningsRatioColumn && !IsMainMarket(row.record.market);
    GridCell cell{FormatCellNumber(quantity.value, isOpenInterest ? Integer : column.form, decimals),
                  GetTintColor(column.tint, quantity.value, row.quote.prevClose)};
    if (column.tint == Tint::ByTrade)
        TintByTrade(cell, row);
    if (column.Has(Reported))
        cell.text += GetReportMark(row.record.base.reportMonths);
    return cell;
}

QString GetColumnExportText(int id, const QuoteRow& row, int decimals)
{
    const BuiltinColumn& column = kColumns[id];
    const Quantity quantity = GetColumnValue(id, row);
    if (quantity.shown && (column.form == Volume || column.form == Amount))
        return QString::number(quantity.value, 'f', 0);
    if (quantity.shown && column.Has(Figure))
        return FormatFloat3(float(quantity.value));
    // The screen tells a security that has not traded by "--- "; a file has the price, which is then 0.
    if (id == kLastColumn)
        return FormatCellNumber(std::max(double(row.quote.last), 0.0), column.form, decimals);
    return GetColumnCell(id, row, decimals).text;
}

const catalogue_field* LookupCatalogueField(const QString& key)
{
    const auto* found =
        std::ranges::find_if(kCatalogue, [&](const catalogue_field& field) { return key == QLatin1String(field.key); });
    return found == std::end(kCatalogue) ? nullptr : found;
}
