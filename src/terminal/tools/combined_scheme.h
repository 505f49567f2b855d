// The condition list of the combined selection: formulas, system data and K-line patterns, each tested on its own
// day and compared with a number, a price or another line, and the .czh files that hold such a list.
#pragma once

#include "platform/bytes.h"

#include <QString>

#include <optional>
#include <vector>

enum ConditionKind : int32_t {
    kIndicatorCondition = 0, // calculator kind 0
    kFormulaCondition = 1,   // calculator kind 1
    kSystemDataCondition = 2,
    kColorKLineCondition = 3, // calculator kind 3
    kPatternCondition = 4,
};

enum OperandSource : int16_t { kPriceField = 0, kFormulaLine = 1, kSystemData = 2, kKLinePattern = 3, kConstant = 4 };
// The price fields that an operand of kPriceField names.
enum PriceField : int16_t { kHighField = 0, kOpenField = 1, kLowField = 2, kCloseField = 3 };

enum ConditionOperator : int16_t {
    kNoOperator = -1,
    kEqualTo = 0,
    kGreaterThan = 1,
    kLessThan = 2,
    kRankedAt = 3,
    kRankedTop = 4,
    kRankedBottom = 5,
    kCrossesAbove = 6,
    kCrossesBelow = 7,
    kRisingOp = 8,
    kFallingOp = 9,
    kTurnsUpOp = 10,
    kTurnsDownOp = 11,
};
constexpr const char* kOperatorTexts[] = {"等于", "大于", "小于", "排名为", "排名前", "排名后",
                                          "上穿", "下破", "上涨", "下跌",   "上拐",   "下拐"};
// Ranking conditions are decided over all securities of a run, not one by one.
constexpr bool IsRankingOperator(int code)
{
    return code >= kRankedAt && code <= kRankedBottom;
}

struct [[gnu::packed]] condition_operand {
    int16_t source = kConstant;
    int16_t index = 0; // the price field, or the formula's line
    float value = 0;   // the constant
};
static_assert(sizeof(condition_operand) == 8);

struct scheme_condition {
    int32_t kind = kIndicatorCondition;
    int32_t item = 0; // the formula's position in its kind; the system data id; group x 100 + pattern position
    int16_t op = kNoOperator;
    condition_operand left;
    std::vector<condition_operand> right;
    int32_t date = 0; // yyyymmdd, the day on which it is tested
    QString text;     // "%y-%m-%d " and the condition as listed
    // The formula's parameter values, as the text shows them. The file keeps them in the text only.
    std::vector<float> params;
};

// The parameter values that a condition's text shows after its formula's name: "MACD(12,26,9):DIF大于DEA" or
// "MA (5,10)". Empty when it shows none or a value is no number.
std::vector<float> ParamsOfConditionText(const QString& text);

// The text with its leading date replaced by `date` wherever that prefix occurs; unchanged without a blank.
QString RestampConditionText(const QString& text, int date);

constexpr size_t kMaxSchemeConditions = 30;

class CSelectScheme {
public:
    const std::vector<scheme_condition>& Conditions() const { return m_conditions; }
    void AddCondition(const scheme_condition& condition) { m_conditions.push_back(condition); }
    void RemoveCondition(int position);
    void Clear();
    bool HasConditionText(const QString& text) const;

    void RegisterRanking(int position);
    void UnregisterRanking(int position);
    bool HasRanking() const { return !m_rankingPositions.empty(); }
    const std::vector<int>& RankingPositions() const { return m_rankingPositions; }
    int CountPlainConditions() const { return int(m_conditions.size() - m_rankingPositions.size()); }
    // Registers every ranking condition of the list, in list order.
    bool RegisterLoadedRankings();

    int Logic() const { return m_logic; }
    void SetLogic(int logic) { m_logic = logic; }
    // The largest condition date; 0 for an empty list.
    int LatestConditionDate() const;

    // The .czh file.
    QByteArray FileBytes() const;
    // Appends the conditions of a file, each dated `date` and with its parameters read from its text. False, with
    // the list as it was, when the file is short, holds more than kMaxSchemeConditions conditions or one that no
    // dialog makes.
    bool ReadFile(QByteArrayView bytes, int date);

private:
    std::vector<scheme_condition> m_conditions;
    int m_logic = 0;
    QByteArray m_trailingText;
    std::vector<int> m_rankingPositions;
};

// The archive strings of .czh files: a length prefix of 1, 3 or 7 bytes, then the bytes.
void WriteArchiveString(ByteWriter& writer, QByteArrayView bytes);
std::optional<QByteArray> ReadArchiveString(ByteReader& reader);
