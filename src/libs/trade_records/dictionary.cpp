#include "libs/trade_records/dictionary.h"

#include "platform/bytes.h"

// Marker, build number, a count and that many field_entry, then a count and that many structs: the id, a count and
// that many field ids. All numbers have 16 bits.
namespace {

constexpr uint16_t kMarker = 0x4457; // "WD"

#pragma pack(push, 1)
struct field_entry {
    FieldId id;
    FieldType type;
    FieldAlignment alignment;
    uint16_t cached;
    GbkText<21> title;
    uint8_t hidden;
};
#pragma pack(pop)
static_assert(sizeof(field_entry) == 28);

} // namespace

bool CWtDict::ImportCommon(QByteArrayView data)
{
    ByteReader in(data);
    if (in.U16() != kMarker)
        return false;
    CWtDict imported;
    imported.SetBuildNo(in.U16());
    for (int fields = in.U16(); fields > 0 && !in.Overran(); --fields) {
        const auto entry = in.Read<field_entry>();
        imported.AddField(
            {entry.id, entry.type, entry.alignment, entry.title.Text(), entry.hidden != 0, entry.cached != 0});
    }
    for (int structs = in.U16(); structs > 0 && !in.Overran(); --structs) {
        const auto id = in.Read<StructId>();
        std::vector<FieldId> fields;
        for (int count = in.U16(); count > 0 && !in.Overran(); --count) {
            fields.push_back(in.Read<FieldId>());
            if (!imported.GetFieldInfo(fields.back()))
                return false;
        }
        imported.AddStruct(id, std::move(fields));
    }
    if (in.Overran())
        return false;
    *this = std::move(imported);
    return true;
}

QByteArray CWtDict::Export() const
{
    ByteWriter out;
    out.U16(kMarker).U16(m_buildNo).U16(uint16_t(m_fields.size()));
    for (const auto& [id, field] : m_fields) {
        field_entry entry{id, field.type, field.alignment, field.cached, {}, field.hidden};
        entry.title = field.title;
        out.Write(entry);
    }
    out.U16(uint16_t(m_structs.size()));
    for (const auto& [id, fields] : m_structs) {
        out.Write(id).U16(uint16_t(fields.size()));
        for (FieldId field : fields)
            out.Write(field);
    }
    return out.Take();
}

std::span<const FieldId> CWtDict::GetFieldIDs(StructId id) const
{
    const auto found = m_structs.find(id);
    return found == m_structs.end() ? std::span<const FieldId>() : found->second;
}

const tagFIELDINFO* CWtDict::GetFieldInfo(FieldId id) const
{
    const auto found = m_fields.find(id);
    return found == m_fields.end() ? nullptr : &found->second;
}
