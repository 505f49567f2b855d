#include "libs/formula/calc_interface.h"

#include "libs/formula/catalogue/formula.h"
#include "libs/formula/formula_store.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <vector>

namespace {

constexpr char kChangesFile[] = "formulas.ini";
// The data callback counts in 16 bits.
constexpr int kMaxRequestCount = INT16_MAX;

struct Entry {
    tag_INDEXINFO defaults;
    decltype(formula::Formula::compute) compute;
};

tag_INDEXINFO Describe(const formula::Formula& source, FormulaKind kind, int index)
{
    tag_INDEXINFO info{.index = index,
                       .kind = kind,
                       .name = source.name,
                       .description = source.description,
                       .group = source.group,
                       .style = source.style,
                       .lines = source.lines,
                       .axisValues = source.axisValues,
                       .referenceValues = source.referenceValues,
                       .note = source.note};
    QStringList sentences;
    for (const formula::Param& param : source.params) {
        sentences << QString(param.sentence).arg(QString("Param#%1").arg(info.params.size()));
        info.params.push_back(
            {param.name, float(param.minimum), float(param.maximum), float(param.step), float(param.defaultValue)});
        info.params.back().values.fill(float(param.defaultValue));
    }
    info.paramText = sentences.join('\n');
    return info;
}

const std::vector<Entry>& Catalogue(int kind)
{
    static const auto catalogue = [] {
        std::array<std::vector<Entry>, kFormulaKindCount> entries;
        const auto add = [&](FormulaKind kind, const std::vector<formula::Formula>& formulas) {
            for (const formula::Formula& source : formulas)
                entries[kind].push_back({Describe(source, kind, int(entries[kind].size())), source.compute});
        };
        add(FORMULA_INDICATOR, formula::ClassicIndicators());
        add(FORMULA_INDICATOR, formula::FurtherIndicators());
        add(FORMULA_CONDITION, formula::Conditions());
        add(FORMULA_SYSTEM, formula::TradingSystems());
        add(FORMULA_COLOR_KLINE, formula::ColorKLines());
        return entries;
    }();
    return catalogue[kind];
}

CalcLine ToCalcLine(formula::Line line)
{
    CalcLine result{line.code};
    for (formula::Series& series : line.series) {
        formula::ChangeBars(result.series.emplace_back(std::move(series).Take()),
                            [](float value) { return std::isfinite(value) ? value : kCalcNoFloat; });
    }
    return result;
}

bool WriteTexts(const QString& path)
{
    std::vector<formula_text_record> records;
    for (const char* text : formula::kTexts)
        records.emplace_back().SetUnterminated(text);
    return ReadFile(path) == BytesOfRecords(records).toByteArray() || SaveRecords(path, records);
}

} // namespace

CalcInterface::CalcInterface()
{
    for (int kind = 0; kind < kFormulaKindCount; ++kind) {
        for (const Entry& entry : Catalogue(kind))
            m_formulas[kind].push_back(entry.defaults);
    }
}

bool CalcInterface::Init(const QString& userDirectory)
{
    m_userDirectory = userDirectory;
    const Profile changes(JoinPath(userDirectory, kChangesFile));
    for (std::vector<tag_INDEXINFO>& formulas : m_formulas) {
        for (tag_INDEXINFO& formula : formulas) {
            formula = DefaultsOf(formula);
            LoadFormulaChanges(changes, formula);
        }
    }
    return WriteTexts(JoinPath(userDirectory, kFormulaTextFile));
}

bool CalcInterface::SaveFormulas() const
{
    if (m_userDirectory.isEmpty())
        return true;
    Profile changes(JoinPath(m_userDirectory, kChangesFile));
    for (const std::vector<tag_INDEXINFO>& formulas : m_formulas) {
        for (const tag_INDEXINFO& formula : formulas)
            StoreFormulaChanges(changes, formula, DefaultsOf(formula));
    }
    return changes.Save();
}

std::span<tag_INDEXINFO> CalcInterface::operator[](int kind)
{
    return GetIndexNum(kind) > 0 ? std::span(m_formulas[kind]) : std::span<tag_INDEXINFO>();
}

int CalcInterface::GetIndexNum(int kind) const
{
    return kind >= 0 && kind < kFormulaKindCount ? int(m_formulas[kind].size()) : 0;
}

int CalcInterface::GetIndexNo(int kind, const QString& name) const
{
    for (int index = 0; index < GetIndexNum(kind); ++index) {
        if (m_formulas[kind][index].name.compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

tag_INDEXINFO* CalcInterface::GetIndexInfo(int kind, int index)
{
    return index >= 0 && index < GetIndexNum(kind) ? &m_formulas[kind][index] : nullptr;
}

const tag_INDEXINFO& CalcInterface::DefaultsOf(const tag_INDEXINFO& formula)
{
    return Catalogue(formula.kind)[formula.index].defaults;
}

int CalcInterface::GetTypeNum()
{
    return int(std::size(formula::kIndicatorGroups));
}

QString CalcInterface::GetTypeName(int group)
{
    return group >= 0 && group < GetTypeNum() ? formula::kIndicatorGroups[group] : "";
}

std::vector<FormulaGroup> CalcInterface::GetTreeInfo(int kind)
{
    std::vector<FormulaGroup> groups;
    const auto add = [&](std::span<const char* const> names, int id) {
        for (const char* name : names)
            groups.push_back({id++, kind, name});
    };
    if (kind == FORMULA_INDICATOR)
        add(formula::kIndicatorGroups, formula::kAverages);
    else if (kind == FORMULA_CONDITION)
        add(formula::kConditionGroups, formula::kIndicatorSignals);
    return groups;
}

int CalcInterface::InputData(const QString& code, int market, int period, std::span<const calc_bar> bars)
{
    SelectSecurity(code, market, period);
    BarsToLoad().assign(bars.begin(), bars.end());
    return int(m_bars->size());
}

int CalcInterface::InputData(const QString& code, int market, int period, KeptBars bars)
{
    SelectSecurity(code, market, period);
    // Not changed while anyone else keeps them: BarsToLoad makes new ones.
    m_bars = bars ? std::const_pointer_cast<std::vector<calc_bar>>(std::move(bars))
                  : std::make_shared<std::vector<calc_bar>>();
    return int(m_bars->size());
}

std::vector<calc_bar>& CalcInterface::BarsToLoad()
{
    if (m_bars.use_count() > 1)
        m_bars = std::make_shared<std::vector<calc_bar>>();
    return *m_bars;
}

int CalcInterface::InputDataInfo(const QString& code, int market, int period, int count, bool adjust, uintptr_t mode)
{
    SelectSecurity(code, market, period);
    return FetchBars({count, {}, {}, adjust, mode});
}

int CalcInterface::InputDataInfo(const QString& code, int market, int period, tag_NTime start, tag_NTime end,
                                 bool adjust, uintptr_t mode)
{
    SelectSecurity(code, market, period);
    return FetchBars({CALC_ASK_SIZE, start, end, adjust, mode});
}

CalcOutput CalcInterface::Calc(int kind, int index) const
{
    if (index < 0 || index >= GetIndexNum(kind) || m_bars->empty())
        return {};
    ParamValues params = {};
    std::ranges::transform(m_formulas[kind][index].params, params.begin(),
                           [slot = PeriodSlotOf(m_period)](const FormulaParam& param) { return param.values[slot]; });

    CalcOutput output;
    const formula::Input input(*m_bars, params, m_lotSize, [this] { return FetchTradableShares(); });
    for (formula::Line& line : Catalogue(kind)[index].compute(input))
        output.push_back(ToCalcLine(std::move(line)));
    return output;
}

void CalcInterface::SelectSecurity(const QString& code, int market, int period)
{
    m_code = code.toLatin1();
    m_market = int16_t(market);
    m_period = int16_t(period);
    m_lotSize = m_lotSizeOf(code, market);
    ++m_loadCount;
}

int CalcInterface::FetchBars(const BarRequest& request)
{
    std::vector<calc_bar>& bars = BarsToLoad();
    if (!m_callback || m_period < 0 || m_period > CALC_LAST_PERIOD) {
        bars.clear();
        return 0;
    }
    const auto fetch = [&](int room) {
        // The callback writes every record that it counts, so the old ones need not be cleared first.
        bars.resize(std::min(room, kMaxRequestCount));
        const int count = m_callback(m_code.constData(), m_market, m_period, bars.data(), int16_t(bars.size()),
                                     request.start, request.end, request.adjust, request.mode);
        bars.resize(std::clamp(count, 0, int(bars.size())));
        return int(bars.size());
    };
    // All the day bars, as each security of a run over the market asks: the room that the last size of all the day
    // bars asked for holds them unless they fill it, and only then is the size asked for, which would be a second
    // question of the file each time. Their count never passes the size, so bars that leave room over are all there
    // are. The room is that size, not whatever the vector last held: a load of many bars of another kind would make
    // every later security's room that large, to be cleared for nothing.
    const bool allDays = request.count == CALC_ASK_SIZE && request.start.IsEmpty() && request.end.IsEmpty() &&
                         m_period == kPeriodCodeOfSlot[kDaySlot];
    if (allDays && m_dayRoom > 0) {
        if (const int count = fetch(m_dayRoom); count < m_dayRoom)
            return count;
    }
    // The count within dates is only an estimate, and may fall short. The count of all bars leaves room enough.
    const int room = request.count == CALC_ASK_SIZE
                         ? m_callback(m_code.constData(), m_market, m_period, nullptr, CALC_ASK_SIZE, {}, {}, 0, 0)
                         : request.count;
    if (room < 1) {
        bars.clear();
        return 0;
    }
    if (allDays)
        m_dayRoom = std::max(m_dayRoom, std::min(room, kMaxRequestCount));
    return fetch(room);
}

std::vector<float> CalcInterface::FetchTradableShares() const
{
    // Minute bars have no year, and take the latest capital.
    constexpr int32_t kLatestDate = 99991231;
    std::vector<float> shares(m_bars->size());
    for (size_t first = 0; m_callback && first < m_bars->size(); first += kMaxRequestCount) {
        std::vector<int32_t> dates;
        for (const calc_bar& bar : Bars().subspan(first, std::min<size_t>(m_bars->size() - first, kMaxRequestCount)))
            dates.push_back(bar.time.year == 0 ? kLatestDate : bar.time.Date());
        std::vector<calc_capital> capitals(dates.size());
        m_callback(m_code.constData(), m_market, CALC_CAPITAL, capitals.data(), int16_t(dates.size()), {}, {}, 0,
                   reinterpret_cast<uintptr_t>(dates.data()));
        std::ranges::transform(capitals, &shares[first], [](calc_capital capital) { return capital.tradableShares; });
    }
    return shares;
}
