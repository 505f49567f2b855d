// The data dictionary that a centre sends at login. It says which structs exist and gives every list its columns.
#pragma once

#include "libs/trade_records/field_ids.h"
#include "libs/trade_records/struct_ids.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <span>
#include <vector>

enum class FieldType : uint8_t {
    Text = 1,
    Choice = 2, // a small number that stands for a text
    Integer = 3,
    Quantity = 4,
    Price = 5,
    Amount = 6,
    Ratio = 7,
    Date = 8,
    Time = 9,
    Code = 10,
    Account = 11,
};

// How the cells of a field stand in a list.
enum class FieldAlignment : uint8_t { Left = 0, Centre = 1, Right = 2 };

struct tagFIELDINFO {
    FieldId id{};
    FieldType type = FieldType::Text;
    FieldAlignment alignment = FieldAlignment::Left;
    QString title;
    bool hidden = false; // never a column
    bool cached = false; // kept from the account information and sent back with every request
};

class CWtDict {
public:
    // Replaces the content. Damaged data gives false and changes nothing.
    bool ImportCommon(QByteArrayView data);

    uint16_t GetBuildNo() const { return m_buildNo; }
    bool HasStruct(StructId id) const { return m_structs.contains(id); }
    // The struct's fields in column order; none for an unknown struct. Each of them has a GetFieldInfo.
    std::span<const FieldId> GetFieldIDs(StructId id) const;
    // Null for an unknown field. Valid until the next import.
    const tagFIELDINFO* GetFieldInfo(FieldId id) const;

    // The centre's side.
    void SetBuildNo(uint16_t buildNo) { m_buildNo = buildNo; }
    void AddField(const tagFIELDINFO& field) { m_fields[field.id] = field; }
    void AddStruct(StructId id, std::vector<FieldId> fields = {}) { m_structs[id] = std::move(fields); }
    QByteArray Export() const;

private:
    uint16_t m_buildNo = 0;
    std::map<FieldId, tagFIELDINFO> m_fields;
    std::map<StructId, std::vector<FieldId>> m_structs;
};
