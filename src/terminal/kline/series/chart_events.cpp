#include "terminal/kline/series/chart_events.h"

#include "platform/format.h"
#include "terminal/core/common/market_state.h"
#include "terminal/kline/series/periods.h"

namespace {

// The first bar on or after the date. The oldest bar, and a minute bar, must be of that very day.
std::optional<int> BarOnOrAfter(const BarSeries& series, int date)
{
    const std::vector<int>& dates = series.Dates();
    const auto found = std::ranges::lower_bound(dates, date);
    if (found == dates.end() || (*found != date && (found == dates.begin() || IsMinutePeriod(series.Period()))))
        return std::nullopt;
    return int(found - dates.begin());
}

std::map<int, EventMark> MarksOf(const auto& records, const auto& barOfDate)
{
    std::map<int, EventMark> marks;
    for (int i = 0; i < std::ssize(records); ++i)
        if (const std::optional<int> bar = barOfDate(records[i].date))
            ++marks.try_emplace(*bar, EventMark{i, 0}).first->second.count;
    return marks;
}

QString IfPresent(const char* format, float value)
{
    return value > kMinPrice ? Format(format, value) : QString();
}

QString DescribeDividend(const capital_change_record& change, const stock_code_record& record)
{
    // Funds that trade in hundreds have their cash given for 1,000 shares.
    const QString code = record.Code();
    const bool isFund =
        code.startsWith("15") || code.startsWith("16") || (code.startsWith('5') && !code.startsWith("50"));
    const float cash = isFund && record.prevClose > 50 ? change.a * 0.01F : change.a;
    return IfPresent("\n每10股派现金%5.3f元", cash) + IfPresent("\n每股配股价%5.3f元", change.b) +
           IfPresent("\n每10股送股比例%5.3f股", change.c) + IfPresent("\n每10股配股比例%5.3f股", change.d);
}

} // namespace

QString DescribeCapitalChange(const capital_change_record& change, const stock_code_record& record)
{
    const auto titled = [&](const char* title, const QString& details) {
        return title + (':' + FormatSlashedDate(change.date)) + details;
    };
    const auto shares = [&](const char* format) { return Format(format, change.a, change.b, change.c, change.d); };
    const QString listing =
        shares("\n上市前流通股本%5.3f万股\n上市前总股本%5.3f万股\n上市后流通股本%5.3f万股\n上市后总股本%5.3f万股");
    const QString warrants = Format("\n每10股送:%.3f份\n行权价:%.3f", change.c, change.a);

    using enum CapitalChange;
    switch (change.type) {
    case Dividend: return titled("除权,除息", DescribeDividend(change, record));
    case BonusSharesListed: return titled("送配股上市", listing);
    case RestrictedSharesListed: return titled("非流通股上市", listing);
    case CapitalChanged: return titled("股本变化", listing);
    case NewIssueListed: return titled("增发新股上市", listing);
    case TransferredRightsListed: return titled("转配股上市", listing);
    case ConvertiblesListed: return titled("可转债上市", listing);
    case Buyback:
        return titled("回购", shares("\n回购前流通股本%5.3f万股\n回购前总股本%5.3f万股"
                                     "\n回购后流通股本%5.3f万股\n回购后总股本%5.3f万股"));
    case NewIssue: return titled("增发新股", Format("\n增发价格%5.3f元\n增发额度%5.3f股", change.b, change.c));
    case Split: return titled("流通股扩股", Format("\n扩股比例:%.3f倍", change.c));
    case ReverseSplit: return titled("非流通股缩股", Format("\n缩股比例:%.3f倍", change.c));
    case CallWarrants: return titled("送认购权证", warrants);
    case PutWarrants: return titled("送认沽权证", warrants);
    default: return {};
    }
}

void ChartEvents::SetTitles(std::vector<DatedText> mines, std::vector<DatedText> diary)
{
    m_mines = std::move(mines);
    m_diary = std::move(diary);
    m_marks = {};
}

void ChartEvents::Hide(EventKind kind)
{
    m_hidden.insert(kind);
    m_marks[int(kind)].clear();
}

void ChartEvents::MarkBars(const BarSeries& series)
{
    m_capitalChanges = g_stockInfo.GetCapitalChanges(series.Record(), CStockInfoTable::Changes::ExRightsOnly);
    m_formerNames = g_stockInfo.GetFormerNames(series.Record());

    const auto onOrAfter = [&](int date) { return BarOnOrAfter(series, date); };
    const auto onOrBefore = [&](int date) {
        return IsMinutePeriod(series.Period()) ? std::nullopt : series.DateToBar(date);
    };
    m_marks[int(EventKind::CapitalChange)] = MarksOf(m_capitalChanges, onOrAfter);
    m_marks[int(EventKind::FormerName)] = MarksOf(m_formerNames, onOrAfter);
    m_marks[int(EventKind::Diary)] = MarksOf(m_diary, [&](int date) { return onOrAfter(std::min(date, g_today)); });
    m_marks[int(EventKind::Mine)] = MarksOf(m_mines, onOrBefore);
    for (const EventKind kind : m_hidden)
        m_marks[int(kind)].clear();
}

QString ChartEvents::Describe(EventKind kind, const EventMark& mark, const stock_code_record& record) const
{
    switch (kind) {
    case EventKind::Mine: return DescribeMines(mark);
    case EventKind::FormerName: return DescribeRenaming(mark.first, record);
    case EventKind::Diary: {
        const DatedText& newest = m_diary[mark.first];
        return "投资日记:" + FormatSlashedDateWithWeekday(newest.date) + '\n' + newest.text;
    }
    case EventKind::CapitalChange: break;
    }
    QStringList changes;
    for (const capital_change_record& change : std::span(m_capitalChanges).subspan(mark.first, mark.count))
        changes << DescribeCapitalChange(change, record);
    return "权息资料变动\n" + changes.join("\n\n");
}

QString ChartEvents::DescribeMines(const EventMark& mark) const
{
    constexpr int kMaxTitles = 8;
    QString text = "历史信息地雷(双击标记或按16进入查看)";
    for (const DatedText& mine : std::span(m_mines).subspan(mark.first, std::min(mark.count, kMaxTitles)))
        text += '\n' + mine.text;
    return mark.count >= kMaxTitles ? text + "\n........" : text;
}

QString ChartEvents::DescribeRenaming(int position, const stock_code_record& record) const
{
    const former_name_record& former = m_formerNames[position];
    const QString newName =
        position + 1 < std::ssize(m_formerNames) ? m_formerNames[position + 1].name.Text() : record.Name();
    const QString text = Format("更名:%d/%d/%d\n旧名:%s\n新名:%s", former.date / 10000, former.date / 100 % 100,
                                former.date % 100, former.name, newName);
    return former.reason.IsEmpty() ? text : text + "\n原因:" + former.reason.Text();
}
