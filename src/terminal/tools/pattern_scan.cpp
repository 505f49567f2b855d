#include "terminal/tools/pattern_scan.h"

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/bars/bar_files.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/capital/adjustment.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/formula/calc_conversion.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/securities/stock_table.h"

#include <QFileInfo>

#include <cmath>

namespace {

constexpr uint8_t kCacheVersion = 1;
constexpr qsizetype kCacheHeaderSize = 9;
constexpr int kScanBars = 200;
constexpr PatternTolerance kScanPatterns{.flatBody = 0.0001F, .maxSegments = 120};
// Fewer bars give no pattern, and no indicator signal.
constexpr int kFewestPatternBars = 21;
constexpr int kFewestSignalBars = 4;
constexpr int kProgressStep = 3;
constexpr int kPumpInterval = 10;
constexpr int kQuoteRefreshSeconds = 600;

struct pattern_thresholds {
    float smallCap = 4500, largeCap = 15000; // circulating shares, in 10,000
    float goodEarnings = 0.6F, fairEarnings = 0.1F, zeroEarnings = 0;
    int newListingDays = 120;
    float netAssets = 2.5F, reserve = 1.5F, undistributed = 0.5F; // yuan a share
};
constexpr pattern_thresholds kThresholds;

struct ConditionRow {
    int16_t code;
    const char* name;
    bool (*holds)(int32_t flags);
};

constexpr int32_t Cap(int32_t flags)
{
    return flags & kCapBits;
}

constexpr int32_t Earnings(int32_t flags)
{
    return flags & kEarningsBits;
}

constexpr int32_t kSmall = 4, kMedium = 2, kLarge = 0, kGood = 0, kFair = 8, kPoor = 0x10, kLoss = 0x18;

// clang-format off
constexpr ConditionRow kConditions[] = {
    {201, "小盘次新股", [](int32_t f) { return Cap(f) == kSmall && (f & kNewlyListed) != 0; }},
    {202, "中盘次新股", [](int32_t f) { return Cap(f) == kMedium && (f & kNewlyListed) != 0; }},
    {203, "大盘次新股", [](int32_t f) { return Cap(f) == kLarge && (f & kNewlyListed) != 0; }},
    {204, "小盘绩优股", [](int32_t f) { return Cap(f) == kSmall && Earnings(f) == kGood; }},
    {205, "小盘绩平股", [](int32_t f) { return Cap(f) == kSmall && Earnings(f) == kFair; }},
    {206, "小盘绩差股", [](int32_t f) { return Cap(f) == kSmall && Earnings(f) == kPoor; }},
    {207, "中盘绩优股", [](int32_t f) { return Cap(f) == kMedium && Earnings(f) == kGood; }},
    {208, "中盘绩平股", [](int32_t f) { return Cap(f) == kMedium && Earnings(f) == kFair; }},
    {209, "中盘绩差股", [](int32_t f) { return Cap(f) == kMedium && Earnings(f) == kPoor; }},
    {210, "大盘绩优股", [](int32_t f) { return Cap(f) == kLarge && Earnings(f) == kGood; }},
    {211, "大盘绩平股", [](int32_t f) { return Cap(f) == kLarge && Earnings(f) == kFair; }},
    {212, "大盘绩差股", [](int32_t f) { return Cap(f) == kLarge && Earnings(f) == kPoor; }},
    {213, "亏损股", [](int32_t f) { return Earnings(f) == kLoss; }},
    {214, "具股本扩张能力股", [](int32_t f) { return (f & kRichNetAssets) != 0 && (f & kRichReserve) != 0; }},
    {215, "具高送配能力股", [](int32_t f) {
         return (f & kRichNetAssets) != 0 && (f & kRichReserve) != 0 && Cap(f) == kSmall; }},
    {216, "具丰厚滚存利润股", [](int32_t f) { return (f & kRichProfit) != 0; }},
    {301, "BIAS买入指示", [](int32_t f) { return (f & kFirstBuySignal) != 0; }},
    {302, "SAR买入指示", [](int32_t f) { return (f & (kFirstBuySignal << 1)) != 0; }},
    {303, "KDJ买入指示", [](int32_t f) { return (f & (kFirstBuySignal << 2)) != 0; }},
    {304, "RSI买入指示", [](int32_t f) { return (f & (kFirstBuySignal << 3)) != 0; }},
    {305, "MACD买入指示", [](int32_t f) { return (f & (kFirstBuySignal << 4)) != 0; }},
    {306, "MTM买入指示", [](int32_t f) { return (f & (kFirstBuySignal << 5)) != 0; }},
};
// clang-format on

std::vector<pattern_entry> ConditionTable(int firstCode, int lastCode, int16_t category)
{
    std::vector<pattern_entry> table;
    for (const ConditionRow& row : kConditions) {
        if (row.code < firstCode || row.code > lastCode)
            continue;
        table.push_back({{}, row.code, 0, category});
        table.back().name = QString(row.name);
    }
    table.push_back({});
    return table;
}

// The selection formula's line 0 at the newest bar, over bars that the calculator holds.
bool HasBuySignal(CalcInterface& calculator, const char* formula)
{
    const int index = calculator.GetIndexNo(FORMULA_CONDITION, formula);
    const CalcOutput output = index >= 0 ? calculator.Calc(FORMULA_CONDITION, index) : CalcOutput();
    const float value = output.empty() ? kCalcNoFloat : output.front().At(int(calculator.Bars().size()) - 1);
    return HasCalcValue(value) && std::abs(value) > 0.1F;
}

// The hours beyond whole days since the cache was written; 0 lets it serve.
qint64 HoursPastWholeDays(qint64 elapsed)
{
    constexpr qint64 kHour = 3600, kDay = 86400;
    return elapsed / kHour - 24 * (elapsed / kDay);
}

// A download may have written newer day bars than the cache saw.
bool DayDataRenewedSince(qint64 written)
{
    const QFileInfo dayFile(BarFilePath(CompositeIndex(), BarFile::Day));
    return dayFile.exists() && dayFile.lastModified().toSecsSinceEpoch() > written;
}

} // namespace

const std::vector<pattern_entry>& FundamentalConditions()
{
    static const std::vector table = ConditionTable(201, 216, 10);
    return table;
}

const std::vector<pattern_entry>& TechnicalConditions()
{
    static const std::vector table = ConditionTable(301, 306, 11);
    return table;
}

bool MatchCondition(int code, int32_t flags)
{
    if (flags == kNoFlags)
        return false;
    const auto row = std::ranges::find(kConditions, int16_t(code), &ConditionRow::code);
    return row != std::end(kConditions) && row->holds(flags);
}

int32_t ComputeStockFlags(CalcInterface& calculator, StockIndex stock, DayBars bars)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record)
        return kNoFlags;
    int32_t flags = GetDaysSinceListing(stock) <= kThresholds.newListingDays ? kNewlyListed : 0;
    const float tradable = record->tradableShares;
    flags |= tradable > kThresholds.largeCap ? kLarge : tradable > kThresholds.smallCap ? kMedium : kSmall;

    const finance_figures& f = record->base.finance;
    if (f.zgb < 1) {
        flags |= kFair;
    } else {
        const double months = record->base.reportMonths > 0 ? record->base.reportMonths : 12;
        const double earnings = double(f.jly) * 12 / months / f.zgb;
        flags |= earnings >= kThresholds.goodEarnings   ? kGood
                 : earnings >= kThresholds.fairEarnings ? kFair
                 : earnings >= kThresholds.zeroEarnings ? kPoor
                                                        : kLoss;
        // The figures are in 10,000 yuan and the shares in 10,000, so their quotient is yuan a share.
        if (f.jzc / f.zgb >= kThresholds.netAssets)
            flags |= kRichNetAssets;
        if (f.zbgjj / f.zgb >= kThresholds.reserve)
            flags |= kRichReserve;
        if (f.wfply / f.zgb >= kThresholds.undistributed)
            flags |= kRichProfit;
    }
    if (int(bars.size()) >= kFewestSignalBars &&
        calculator.InputData(record->Code(), record->market, int(KLINE_PERIOD::Day),
                             ConvertBarsForCalc(record, KLINE_PERIOD::Day, bars)) > 0) {
        for (size_t i = 0; i < std::size(kBuySignalFormulas); ++i) {
            if (HasBuySignal(calculator, kBuySignalFormulas[i]))
                flags |= kFirstBuySignal << i;
        }
    }
    return flags;
}

std::optional<std::vector<scan_cache_record>> ReadScanCache(QByteArrayView bytes, int dataDate, qint64 now)
{
    ByteReader reader(bytes);
    const qint64 written = reader.U32();
    const int date = reader.I32();
    const uint8_t version = reader.U8();
    if (reader.Overran() || version != kCacheVersion || date != dataDate || HoursPastWholeDays(now - written) > 0)
        return std::nullopt;
    return ParseLeadingRecords<scan_cache_record>(bytes.sliced(kCacheHeaderSize));
}

QByteArray ScanCacheHeader(qint64 written, int dataDate)
{
    return ByteWriter().U32(uint32_t(written)).I32(dataDate).U8(kCacheVersion).Take();
}

QString ScanCachePath()
{
    return UserPath("tmp/clecache.tmp");
}

bool CPatternEngine::ScanMarket(QWidget* owner)
{
    m_positions.clear();
    for (const unsigned kinds : {unsigned(kMaskAShares | kMaskSmeBoard), unsigned(kMaskBShares)}) {
        for (const StockIndex stock : g_stockTable->ListStocks(MarketChoice::Both, kinds))
            m_positions.push_back({stock});
    }
    if (m_positions.size() > kMaxBlockStocks)
        m_positions.resize(kMaxBlockStocks);

    const std::optional<QByteArray> file = ReadFile(ScanCachePath());
    const qint64 now = Clock::Now().toSecsSinceEpoch();
    std::optional<std::vector<scan_cache_record>> cached =
        file ? ReadScanCache(*file, g_localDataDate, now) : std::nullopt;
    if (cached && file->size() >= kCacheHeaderSize && DayDataRenewedSince(ByteReader(*file).U32()))
        cached.reset();
    const size_t kept = cached ? std::min(cached->size(), m_positions.size()) : 0;
    for (size_t i = 0; i < kept; ++i) {
        m_positions[i].code = QByteArray((*cached)[i].code, sizeof(scan_cache_record::code));
        m_positions[i].flags = (*cached)[i].flags;
        m_positions[i].signal = (*cached)[i].signal;
    }
    if (cached && kept == m_positions.size())
        return true;

    if (!ConfirmLocalDataComplete(LocalData::Day))
        return false;
    StartQuoteRefreshIfDue(kQuoteRefreshSeconds);

    CProgressWnd progress(owner);
    progress.SetText("正在计算，请稍等...");
    progress.SetRange(0, int(m_positions.size() - kept), kProgressStep);
    progress.GoModal();
    const CalcBusyScope busy;
    size_t done = m_positions.size();
    for (size_t i = kept; i < m_positions.size(); ++i) {
        Position& position = m_positions[i];
        const stock_code_record* record = g_stockTable->GetRecord(position.stock);
        if (!record || record->prevClose < kMinPrice) {
            position.flags = kNoFlags;
            continue;
        }
        if (i % kProgressStep == 0) {
            progress.SetText(record->Name());
            progress.StepIt();
        }
        if (i % kPumpInterval == 0 && progress.PumpMessages()) {
            done = i;
            break;
        }
        Compute(position, *record);
    }
    m_positions.resize(done);

    QByteArray records;
    for (const Position& position : std::span(m_positions).subspan(std::min(kept, done))) {
        scan_cache_record record{{}, position.flags, position.signal};
        std::memcpy(record.code, position.code.constData(), std::min<size_t>(position.code.size(), 6));
        records += QByteArrayView(reinterpret_cast<const char*>(&record), sizeof record);
    }
    if (kept == 0)
        SaveFile(ScanCachePath(), ScanCacheHeader(now, g_localDataDate) + records);
    else
        AppendToFile(ScanCachePath(), records);
    return done > 0;
}

void CPatternEngine::Compute(Position& position, const stock_code_record& record)
{
    std::vector<kline_bar> bars = ReadBars(&record, KLINE_PERIOD::Day, kScanBars);
    ApplyRightsAdjustment(&record, bars, AdjustMode::Forward, KLINE_PERIOD::Day);
    position.code = record.Code().toLatin1().left(6);
    if (int(bars.size()) >= kFewestPatternBars) {
        const std::vector<int16_t> ids =
            DetectPatterns(m_calculator, record, bars, int(bars.size()) - 1, kScanPatterns);
        position.signal = ids.empty() ? int16_t(0) : ids.front();
    }
    position.flags = ComputeStockFlags(m_calculator, position.stock, bars);
}

StockList CPatternEngine::ListStocksWithSignal(int id) const
{
    StockList stocks;
    for (const Position& position : m_positions) {
        if (position.signal == id && position.flags != kNoFlags)
            stocks.push_back(position.stock);
    }
    return stocks;
}

StockList CPatternEngine::ListStocksMatching(int code) const
{
    StockList stocks;
    for (const Position& position : m_positions) {
        if (MatchCondition(code, position.flags))
            stocks.push_back(position.stock);
    }
    return stocks;
}
