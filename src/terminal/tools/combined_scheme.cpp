#include "terminal/tools/combined_scheme.h"

#include "platform/gbk.h"

#include <QDate>

#include <algorithm>

namespace {

constexpr int kMaxOperands = 16;
constexpr int kMaxLine = 15;

bool IsKnownCondition(const scheme_condition& c)
{
    const auto sourceOk = [](const condition_operand& operand) {
        if (operand.source < kPriceField || operand.source > kConstant)
            return false;
        return operand.source != kPriceField || (operand.index >= kHighField && operand.index <= kCloseField);
    };
    const bool lineOk = c.left.source != kFormulaLine || (c.left.index >= 0 && c.left.index <= kMaxLine);
    const bool rightLinesOk = std::ranges::all_of(c.right, [](const condition_operand& operand) {
        return operand.source != kFormulaLine || (operand.index >= 0 && operand.index <= kMaxLine);
    });
    return c.kind >= kIndicatorCondition && c.kind <= kPatternCondition && c.item >= 0 && c.op >= kNoOperator &&
           c.op <= kTurnsDownOp && sourceOk(c.left) && lineOk && rightLinesOk && std::ranges::all_of(c.right, sourceOk);
}

} // namespace

void WriteArchiveString(ByteWriter& writer, QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    if (size < 0xFF) {
        writer.U8(uint8_t(size));
    } else if (size < 0xFFFE) {
        writer.U8(0xFF).U16(uint16_t(size));
    } else {
        writer.U8(0xFF).U16(0xFFFF).U32(uint32_t(size));
    }
    writer.Bytes(bytes);
}

std::optional<QByteArray> ReadArchiveString(ByteReader& reader)
{
    qsizetype size = reader.U8();
    if (size == 0xFF) {
        size = reader.U16();
        if (size == 0xFFFF)
            size = reader.U32();
    }
    if (reader.Overran() || size > reader.Remaining())
        return std::nullopt;
    return reader.Bytes(size).toByteArray();
}

std::vector<float> ParamsOfConditionText(const QString& text)
{
    const qsizetype open = text.indexOf('(');
    const qsizetype close = open < 0 ? -1 : text.indexOf(')', open);
    if (close < 0)
        return {};
    std::vector<float> values;
    for (const QString& part : text.mid(open + 1, close - open - 1).split(',')) {
        bool ok = false;
        const float value = part.trimmed().toFloat(&ok);
        if (!ok)
            return {};
        values.push_back(value);
    }
    return values;
}

QString RestampConditionText(const QString& text, int date)
{
    const qsizetype blank = text.indexOf(' ');
    if (blank < 0)
        return text;
    const QDate day(date / 10000, date / 100 % 100, date % 100);
    QString result = text;
    return result.replace(text.left(blank + 1), day.toString("yy-MM-dd "));
}

void CSelectScheme::RemoveCondition(int position)
{
    if (position < 0 || size_t(position) >= m_conditions.size())
        return;
    m_conditions.erase(m_conditions.begin() + position);
    UnregisterRanking(position);
}

void CSelectScheme::Clear()
{
    m_conditions.clear();
    m_rankingPositions.clear();
}

bool CSelectScheme::HasConditionText(const QString& text) const
{
    return std::ranges::any_of(m_conditions, [&](const scheme_condition& c) { return c.text == text; });
}

void CSelectScheme::RegisterRanking(int position)
{
    m_rankingPositions.push_back(position);
}

void CSelectScheme::UnregisterRanking(int position)
{
    for (size_t i = 0; i < m_rankingPositions.size(); ++i) {
        if (m_rankingPositions[i] == position) {
            m_rankingPositions.erase(m_rankingPositions.begin() + qsizetype(i));
            for (size_t j = i; j < m_rankingPositions.size(); ++j)
                --m_rankingPositions[j];
            return;
        }
        if (m_rankingPositions[i] > position) {
            for (size_t j = i; j < m_rankingPositions.size(); ++j)
                --m_rankingPositions[j];
            return;
        }
    }
}

bool CSelectScheme::RegisterLoadedRankings()
{
    for (size_t i = 0; i < m_conditions.size(); ++i) {
        if (IsRankingOperator(m_conditions[i].op))
            RegisterRanking(int(i));
    }
    return HasRanking();
}

int CSelectScheme::LatestConditionDate() const
{
    int latest = 0;
    for (const scheme_condition& c : m_conditions)
        latest = std::max(latest, c.date);
    return latest;
}

QByteArray CSelectScheme::FileBytes() const
{
    ByteWriter writer;
    writer.I32(int32_t(m_conditions.size()));
    for (const scheme_condition& c : m_conditions) {
        writer.I32(c.kind).I32(c.item).I16(c.op).Write(c.left).I32(int32_t(c.right.size())).I32(c.date);
        for (const condition_operand& operand : c.right)
            writer.Write(operand);
        WriteArchiveString(writer, ToGbk(c.text));
    }
    WriteArchiveString(writer, m_trailingText);
    return writer.Take();
}

bool CSelectScheme::ReadFile(QByteArrayView bytes, int date)
{
    ByteReader reader(bytes);
    const int32_t count = reader.I32();
    if (reader.Overran() || count < 0 || size_t(count) > kMaxSchemeConditions)
        return false;
    std::vector<scheme_condition> read;
    for (int32_t i = 0; i < count; ++i) {
        scheme_condition c;
        c.kind = reader.I32();
        c.item = reader.I32();
        c.op = reader.I16();
        c.left = reader.Read<condition_operand>();
        const int32_t operands = reader.I32();
        reader.I32(); // the day it was saved for; a loaded list is tested on the newest local day
        if (reader.Overran() || operands < 0 || operands > kMaxOperands)
            return false;
        for (int32_t k = 0; k < operands; ++k)
            c.right.push_back(reader.Read<condition_operand>());
        const std::optional<QByteArray> text = ReadArchiveString(reader);
        if (!text || !IsKnownCondition(c))
            return false;
        c.date = date;
        c.text = RestampConditionText(FromGbk(*text), date);
        c.params = ParamsOfConditionText(c.text);
        read.push_back(std::move(c));
    }
    std::optional<QByteArray> trailing = ReadArchiveString(reader);
    if (!trailing)
        return false;
    m_trailingText = std::move(*trailing);
    std::ranges::move(read, std::back_inserter(m_conditions));
    return true;
}
