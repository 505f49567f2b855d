#include "libs/trade_records/record.h"

#include "platform/bytes.h"
#include "platform/format.h"
#include "platform/user_store.h"

#include <QStringList>

#include <algorithm>

// Marker, return number (32 bits), total (32 bits), the message as a value, and the line count. A line is a count and
// that many field ids, each with its value. A value is a length and that many bytes. Other numbers have 16 bits.
namespace {

constexpr uint16_t kMarker = 0x5257; // "WR"
constexpr qsizetype kHeadSize = 14;
constexpr qsizetype kLineHeadSize = 2;
constexpr qsizetype kItemHeadSize = 4;
constexpr qsizetype kMaxValueSize = UINT16_MAX;
constexpr int kMaxFieldsInLine = 1024;
constexpr int kMaxMessageWidth = 198;

QByteArrayView ReadValue(ByteReader& in)
{
    return in.Bytes(in.U16());
}

void WipeIfSecret(WtLine::Item& item)
{
    if (IsSecretField(item.id))
        Wipe(item.value);
}

QString LogTextOf(const WtLine& line)
{
    QStringList items;
    for (const auto& [id, value] : line.Items())
        items << Format("%d=%s", id, IsSecretField(id) ? QString(value.size(), '*') : FromGbk(value));
    return items.join('|');
}

} // namespace

WtLine& WtLine::operator=(WtLine other)
{
    m_items.swap(other.m_items);
    return *this;
}

WtLine::~WtLine()
{
    std::ranges::for_each(m_items, WipeIfSecret);
}

WtLine& WtLine::SetItemValue(FieldId id, const QString& text)
{
    return SetItemBinaryValue(id, ToGbk(text));
}

WtLine& WtLine::SetItemValue(FieldId id, int64_t number)
{
    return SetItemBinaryValue(id, QByteArray::number(qlonglong(number)));
}

WtLine& WtLine::SetItemBinaryValue(FieldId id, QByteArrayView bytes)
{
    QByteArray value(bytes.data(), std::min(bytes.size(), kMaxValueSize));
    if (const auto item = std::ranges::find(m_items, id, &Item::id); item != m_items.end()) {
        WipeIfSecret(*item);
        item->value = std::move(value);
    } else {
        m_items.push_back({id, std::move(value)});
    }
    return *this;
}

const WtLine::Item* WtLine::Find(FieldId id) const
{
    const auto item = std::ranges::find(m_items, id, &Item::id);
    return item == m_items.end() ? nullptr : &*item;
}

QByteArray WtLine::GetItemBinaryValueFromID(FieldId id) const
{
    const Item* item = Find(id);
    return item ? item->value : QByteArray();
}

QString WtLine::GetItemValueFromID(FieldId id) const
{
    return FromGbk(GetItemBinaryValueFromID(id));
}

int WtLine::Int(FieldId id) const
{
    return ParseInt(GetItemValueFromID(id));
}

double WtLine::Double(FieldId id) const
{
    return ParseDouble(GetItemValueFromID(id));
}

qsizetype WtLine::EncodedSize() const
{
    qsizetype size = kLineHeadSize;
    for (const Item& item : m_items)
        size += kItemHeadSize + item.value.size();
    return size;
}

std::optional<CWtCommon> CWtCommon::Decode(QByteArrayView data)
{
    ByteReader in(data);
    if (in.U16() != kMarker)
        return std::nullopt;
    CWtCommon record;
    record.m_returnNo = in.I32();
    record.m_total = std::max(in.I32(), 0);
    record.m_message = LeftGbk(FromGbk(ReadValue(in)), kMaxMessageWidth);
    for (int lines = in.U16(); lines > 0 && !in.Overran(); --lines) {
        WtLine& line = record.m_lines.emplace_back();
        int fields = in.U16();
        if (fields > kMaxFieldsInLine)
            return std::nullopt;
        for (; fields > 0; --fields) {
            const auto id = in.Read<FieldId>();
            line.SetItemBinaryValue(id, ReadValue(in));
        }
    }
    return in.Overran() ? std::nullopt : std::optional(std::move(record));
}

std::optional<CWtCommon> CWtCommon::CreateStruct(const CWtDict& dictionary, StructId id, QByteArrayView data)
{
    return dictionary.HasStruct(id) ? Decode(data) : std::nullopt;
}

CWtCommon CWtCommon::Failure(int returnNo, const QString& message)
{
    CWtCommon record;
    record.m_returnNo = returnNo;
    record.m_message = LeftGbk(message, kMaxMessageWidth);
    return record;
}

const WtLine& CWtCommon::Line(int number) const
{
    static const WtLine noLine;
    return number >= 1 && number <= GetLineCount() ? m_lines[size_t(number - 1)] : noLine;
}

CWtCache CWtCommon::ExtractCacheField(const CWtDict& dictionary) const
{
    CWtCache cache;
    for (const auto& [id, value] : FirstLine().Items()) {
        if (const tagFIELDINFO* field = dictionary.GetFieldInfo(id); field && field->cached)
            cache.SetItemBinaryValue(id, value);
    }
    return cache;
}

void CWtCommon::FillCacheAndAddLine(WtLine line, const CWtCache& cache)
{
    for (const auto& [id, value] : cache.Items()) {
        if (!line.Has(id))
            line.SetItemBinaryValue(id, value);
    }
    AddLine(std::move(line));
}

qsizetype CWtCommon::GetUsedBufferLen() const
{
    qsizetype size = kHeadSize + GbkWidth(m_message);
    for (const WtLine& line : m_lines)
        size += line.EncodedSize();
    return size;
}

QByteArray CWtCommon::Encode() const
{
    QByteArray out;
    out.reserve(GetUsedBufferLen()); // growing would leave copies of passwords behind
    const auto put = [&out](auto number) { out.append(BytesOf(number)); };
    const auto putValue = [&](const QByteArray& value) {
        put(uint16_t(value.size()));
        out.append(QByteArrayView(value));
    };

    put(kMarker);
    put(int32_t(m_returnNo));
    put(int32_t(GetTotalReturn()));
    putValue(ToGbk(m_message));
    put(uint16_t(m_lines.size()));
    for (const WtLine& line : m_lines) {
        put(uint16_t(line.Items().size()));
        for (const auto& [id, value] : line.Items()) {
            put(id);
            putValue(value);
        }
    }
    return out;
}

QString CWtCommon::LogText() const
{
    QStringList lines{Format("%d|%s|%d", m_returnNo, m_message, GetTotalReturn())};
    for (const WtLine& line : m_lines)
        lines << LogTextOf(line);
    return lines.join("\r\n");
}
