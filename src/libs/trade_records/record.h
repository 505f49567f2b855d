// A business request or answer: a result and lines of field values.
//
//     CWtCommon request;
//     request.AddLine(WtLine().SetItemValue(FieldId::Code, code).SetItemValue(FieldId::Quantity, 100));
//     Send(request.Encode());
//
//     if (const auto answer = CWtCommon::CreateStruct(dictionary, AnswerOf(StructId::Positions), data))
//         for (const WtLine& line : answer->Lines())
//             Show(line.GetItemValueFromID(FieldId::Code), line.Int(FieldId::AvailableQuantity));
#pragma once

#include "libs/trade_records/dictionary.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// What an encoded request may take.
constexpr qsizetype kMaxRequestRecordSize = 1848;

// One line of a record. Fields keep the order in which they were first set; one that is set twice has the last value.
class WtLine {
public:
    struct Item {
        FieldId id;
        QByteArray value; // GBK, or binary
    };

    WtLine() = default;
    WtLine(const WtLine&) = default;
    WtLine(WtLine&&) = default;
    WtLine& operator=(WtLine other);
    ~WtLine(); // wipes secret fields

    WtLine& SetItemValue(FieldId id, const QString& text);
    WtLine& SetItemValue(FieldId id, int64_t number);
    // Also for a password, which should never become a QString.
    WtLine& SetItemBinaryValue(FieldId id, QByteArrayView bytes);

    bool Has(FieldId id) const { return Find(id) != nullptr; }
    // An absent field is empty, and 0 as a number.
    QString GetItemValueFromID(FieldId id) const;
    QByteArray GetItemBinaryValueFromID(FieldId id) const;
    int Int(FieldId id) const;
    double Double(FieldId id) const;

    const std::vector<Item>& Items() const { return m_items; }
    qsizetype EncodedSize() const;

private:
    const Item* Find(FieldId id) const;

    std::vector<Item> m_items;
};

// The fields that the centre wants back in each of an account's requests.
using CWtCache = WtLine;

class CWtCommon {
public:
    // Any other return number is a failure, which GetErrmsg explains.
    static constexpr int kSuccess = 0;
    static constexpr int kMoreLines = 2; // success, and the user is to be asked before more is fetched

    // Nothing when the data is damaged. Records describe themselves, so this needs no struct id.
    static std::optional<CWtCommon> Decode(QByteArrayView data);
    // Likewise, and nothing when the dictionary has no such struct.
    static std::optional<CWtCommon> CreateStruct(const CWtDict& dictionary, StructId id, QByteArrayView data);
    static CWtCommon Failure(int returnNo, const QString& message);

    int GetReturnNo() const { return m_returnNo; }
    bool Succeeded() const { return m_returnNo == kSuccess || m_returnNo == kMoreLines; }
    const QString& GetErrmsg() const { return m_message; }
    // The lines of the whole query, of which this record may be one page.
    int GetTotalReturn() const { return m_total.value_or(GetLineCount()); }

    int GetLineCount() const { return int(m_lines.size()); }
    const std::vector<WtLine>& Lines() const { return m_lines; }
    // Lines are numbered from 1. One that does not exist has no fields.
    const WtLine& Line(int number) const;
    const WtLine& FirstLine() const { return Line(1); }

    // The first line's fields that the dictionary marks as cached.
    CWtCache ExtractCacheField(const CWtDict& dictionary) const;

    void SetReturnNo(int returnNo) { m_returnNo = returnNo; }
    void SetTotalReturn(int total) { m_total = total; }
    void AddLine(WtLine line) { m_lines.push_back(std::move(line)); }
    // First gives the line the cached fields that it has not set itself.
    void FillCacheAndAddLine(WtLine line, const CWtCache& cache);

    // The size of Encode().
    qsizetype GetUsedBufferLen() const;
    QByteArray Encode() const;
    // One text line for the result and one for each line, "140=600000|144=100". Secret fields are asterisks.
    QString LogText() const;

private:
    int m_returnNo = kSuccess;
    QString m_message;
    std::optional<int> m_total;
    std::vector<WtLine> m_lines;
};
