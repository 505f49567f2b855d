#include "practice/quote/warning_feed.h"

#include "platform/clock.h"
#include "practice/quote/answers.h"
#include "practice/quote/encoding.h"

namespace practice {

namespace {

constexpr int kStepsBetweenWarnings = 4 * kStepsPerMinute;
constexpr int kDaysKept = 30;

struct Condition {
    WarningCondition number;
    const char* shortName;
    const char* name;
    float parameter;
    int16_t periodSlot; // 0 one minute, 1 five minutes, 5 a day
    uint8_t tone;       // 0 rising, 1 falling, 2 neither
};
constexpr Condition kConditions[] = {
    {WarningCondition::FastRise, "KSLS", "快速拉升", 4, 0, 0},
    {WarningCondition::FastFall, "KSXD", "快速下跌", 4, 0, 1},
    {WarningCondition::NewHigh, "RNXG", "创日内新高", 0, 5, 0},
    {WarningCondition::HeavyVolume, "FLCJ", "放量成交", 2, 1, 2},
};

// Leaves room after each step for those that a test raises.
int NumberAt(int day, int step)
{
    return day % 20000 * 100000 + step * 30;
}

WarningCondition ConditionAt(const TradingDay& day, int step)
{
    const Bar latest = day.Between(step - kStepsBetweenWarnings, step + 1);
    if (latest.high >= day.Between(0, step + 1).high && latest.close > latest.open)
        return WarningCondition::NewHigh;
    if (latest.close == latest.open)
        return WarningCondition::HeavyVolume;
    return latest.close > latest.open ? WarningCondition::FastRise : WarningCondition::FastFall;
}

QByteArray Listed(const Query& query, int firstDay, int lastDay, int after, int most)
{
    constexpr int kMostWarnings = 1000;
    ByteWriter out;
    int count = 0;
    out.U16(0);
    most = std::min(most, kMostWarnings);
    for (int day = firstDay; day <= lastDay && count < most; ++day) {
        if (NumberAt(day + 1, 0) <= after)
            continue;
        for (const Warning& warning : query.warnings.OfDay(day)) {
            if (warning.number <= after || count == most)
                continue;
            const QDateTime time = Clock::ExchangeTime(DateOf(warning.date), QTime(0, 0).addSecs(warning.second));
            out.I32(warning.number).I32(int(warning.condition)).U32(time.toSecsSinceEpoch());
            PutEntry(out, *warning.security).Zeros(8);
            ++count;
        }
    }
    return out.Patch(0, uint16_t(count)).Take();
}

} // namespace

void WarningFeed::Raise(const Security& security, WarningCondition condition)
{
    const Moment now = m_market.Now();
    const int number = std::max(NewestNumber(), NumberAt(now.day, Hours().StepsAt(now.second) - 1)) + 1;
    m_raised.push_back({number, condition, now.date, now.second, &security});
}

std::vector<Warning> WarningFeed::OfDay(int day) const
{
    const Moment now = m_market.Now();
    const Hours hours;
    const int steps = !m_automatic || day > now.day ? 0 : day == now.day ? hours.StepsAt(now.second) : hours.Steps();
    std::vector<Warning> warnings;
    for (int step = kStepsBetweenWarnings; step < steps; step += kStepsBetweenWarnings) {
        const int number = NumberAt(day, step);
        const Security& security = m_market.Securities()[Dice(m_market.Options().seed, Dice::Story, number)
                                                             .Below(2 * m_market.Options().securities)];
        if (const auto trading = m_market.Day(security, day, now); trading && security.kind == Kind::AShare)
            warnings.push_back({number, ConditionAt(*trading, step), now.DateOf(day), hours.SecondOf(step), &security});
    }
    std::ranges::copy_if(m_raised, std::back_inserter(warnings),
                         [&](const Warning& raised) { return raised.date == now.DateOf(day); });
    std::ranges::sort(warnings, {}, &Warning::number);
    return warnings;
}

int WarningFeed::NewestNumber() const
{
    const std::vector<Warning> today = OfDay(m_market.Now().day);
    return today.empty() ? 0 : today.back().number;
}

QByteArray AnswerWarningConditions(Query&)
{
    ByteWriter out;
    out.U16(std::size(kConditions));
    for (const Condition& condition : kConditions) {
        out.I32(int(condition.number))
            .U8(true)
            .I32(0)
            .TerminatedText(condition.shortName, 14)
            .TerminatedText(condition.name, 50);
        out.F32(condition.parameter).Zeros(20).I16(condition.periodSlot).U8(condition.tone);
    }
    return out.Take();
}

QByteArray AnswerWarnings(Query& query)
{
    const int most = query.U16();
    return Listed(query, query.now.day, query.now.day, query.I32(), most);
}

QByteArray AnswerWarningHistory(Query& query)
{
    const int most = query.U16();
    const int firstDay = std::max(DayNumber(query.I32()), query.now.day - kDaysKept);
    const int toDate = query.I32();
    const int lastDay = toDate >= query.now.date ? query.now.day : DayNumber(toDate + 1) - 1;
    return Listed(query, firstDay, lastDay, query.I32(), most);
}

} // namespace practice
