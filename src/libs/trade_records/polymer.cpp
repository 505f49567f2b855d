#include "libs/trade_records/polymer.h"

#include "platform/bytes.h"

// A count, then for each item its number, its length and its bytes. All numbers have 32 bits.

std::optional<CPolymer> CPolymer::Create(QByteArrayView data)
{
    CPolymer container;
    if (data.empty())
        return container;
    ByteReader in(data);
    for (uint32_t count = in.U32(); count > 0 && !in.Overran(); --count) {
        const int item = in.I32();
        container.SetData(item, in.Bytes(in.I32()).toByteArray());
    }
    return in.Overran() ? std::nullopt : std::optional(std::move(container));
}

QByteArray CPolymer::GetData(int item) const
{
    const auto found = m_items.find(item);
    return found == m_items.end() ? QByteArray() : found->second;
}

CPolymer& CPolymer::SetData(int item, const QByteArray& data)
{
    if (data.isEmpty())
        m_items.erase(item);
    else
        m_items[item] = data;
    return *this;
}

QByteArray CPolymer::Encode() const
{
    if (IsEmpty())
        return {};
    ByteWriter out;
    out.U32(uint32_t(m_items.size()));
    for (const auto& [item, data] : m_items)
        out.I32(item).I32(int32_t(data.size())).Bytes(data);
    return out.Take();
}
