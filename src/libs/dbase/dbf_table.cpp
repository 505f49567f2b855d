#include "libs/dbase/dbf_table.h"

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"

#include <algorithm>

namespace {

constexpr uint8_t kVersion = 0x03;
constexpr uint8_t kVersionMask = 0x07; // the higher bits announce memo files
constexpr char kEndOfFields = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr char kDeletedMark = '*';
constexpr int kFirstYear = 1900;

struct dbf_header {
    uint8_t version;
    uint8_t year, month, day; // of the last change
    uint32_t rowCount;
    uint16_t headerSize;
    uint16_t rowSize;
    uint8_t reserved[20];
};

struct dbf_field_descriptor {
    GbkText<11> name;
    DbfField::Type type;
    uint32_t address;
    uint8_t width;
    uint8_t decimals;
    uint8_t reserved[14];
};
static_assert(sizeof(dbf_header) == 32 && sizeof(dbf_field_descriptor) == 32);

std::vector<DbfField> ReadFields(ByteReader descriptors)
{
    std::vector<DbfField> fields;
    while (descriptors.Remaining() >= qsizetype(sizeof(dbf_field_descriptor))) {
        const auto field = descriptors.Read<dbf_field_descriptor>();
        if (field.name.bytes[0] == kEndOfFields)
            break;
        fields.push_back({field.name.Text().trimmed(), field.type, field.width, field.decimals});
    }
    return fields;
}

QString FitNumber(double number, const DbfField& field)
{
    if (!std::isfinite(number))
        return {};
    const int decimals = field.type == DbfField::Type::Character ? 6 : field.decimals;
    for (const auto& [form, most] : {std::pair('f', decimals), std::pair('e', int(field.width))}) {
        for (int digits = most; digits >= 0; --digits) {
            if (QString text = QString::number(number, form, digits); text.size() <= field.width)
                return text;
        }
    }
    return {};
}

bool IsAscii(QByteArrayView bytes)
{
    return std::ranges::all_of(bytes, [](char c) { return c > 0; });
}

// The usual cell of a number: blanks, a minus, digits with a point among them and blanks, 15 digits at most. Its
// digits and the power of ten are then both exact doubles, so that one division rounds as the general reader does.
std::optional<double> PlainNumber(QByteArrayView cell)
{
    constexpr int kExactDigits = 15; // 10^15 < 2^53
    constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < cell.size() && cell[at] == ' ')
            ++at;
    };
    skipBlanks();
    const bool negative = at < cell.size() && cell[at] == '-';
    at += negative;
    uint64_t digits = 0;
    int count = 0;
    int point = -1;
    for (; at < cell.size(); ++at) {
        if (const unsigned digit = unsigned(cell[at] - '0'); digit < 10) {
            digits = digits * 10 + digit;
            ++count;
        } else if (cell[at] == '.' && point < 0) {
            point = count;
        } else {
            break;
        }
    }
    skipBlanks();
    if (at < cell.size() || count == 0 || count > kExactDigits)
        return std::nullopt;
    const double number = double(digits) / kPowersOfTen[point < 0 ? 0 : count - point];
    return negative ? -number : number;
}

} // namespace

DbfTable::DbfTable(std::vector<DbfField> fields) : m_fields(std::move(fields)), m_offsets{sizeof kDeletedMark}
{
    for (const DbfField& field : m_fields)
        m_offsets.push_back(m_offsets.back() + field.width);
}

std::optional<DbfTable> DbfTable::Load(const QString& path)
{
    // The rows stay where they were read, moved to the front: a large table is never held twice.
    QByteArray bytes = ReadFile(path).value_or(QByteArray());
    return FromBytes(bytes, [&bytes](qsizetype at, qsizetype size) {
        bytes.remove(0, at);
        bytes.truncate(size);
        return std::move(bytes);
    });
}

std::optional<DbfTable> DbfTable::FromBytes(QByteArrayView bytes)
{
    return FromBytes(bytes, [bytes](qsizetype at, qsizetype size) { return bytes.sliced(at, size).toByteArray(); });
}

std::optional<DbfTable> DbfTable::FromBytes(QByteArrayView bytes,
                                            const std::function<QByteArray(qsizetype at, qsizetype size)>& takeRows)
{
    ByteReader file(bytes);
    const auto header = file.Read<dbf_header>();
    DbfTable table(ReadFields(file.Sub(header.headerSize - qsizetype(sizeof header))));
    const qsizetype rowsAt = file.Position();
    file.Skip(qsizetype(header.rowCount) * header.rowSize);
    const bool sound = !file.Overran() && (header.version & kVersionMask) == kVersion && !table.m_fields.empty() &&
                       table.RowSize() == header.rowSize;
    if (!sound)
        return std::nullopt;
    table.m_rows = takeRows(rowsAt, qsizetype(header.rowCount) * header.rowSize);
    return table;
}

bool DbfTable::Save(const QString& path) const
{
    return SaveFile(path, ToBytes());
}

QByteArray DbfTable::ToBytes() const
{
    const QDate today = Clock::Now().date();
    ByteWriter file;
    file.Write(dbf_header{
        .version = kVersion,
        .year = uint8_t(today.year() - kFirstYear),
        .month = uint8_t(today.month()),
        .day = uint8_t(today.day()),
        .rowCount = uint32_t(RowCount()),
        .headerSize = uint16_t(sizeof(dbf_header) + m_fields.size() * sizeof(dbf_field_descriptor) + 1),
        .rowSize = uint16_t(RowSize()),
    });
    for (const DbfField& field : m_fields) {
        dbf_field_descriptor descriptor{.type = field.type, .width = field.width, .decimals = field.decimals};
        descriptor.name = field.name;
        file.Write(descriptor);
    }
    return file.Write(kEndOfFields).Bytes(m_rows).Write(kEndOfFile).Take();
}

int DbfTable::Column(const QString& name) const
{
    const auto found = std::ranges::find_if(
        m_fields, [&](const DbfField& field) { return field.name.compare(name, Qt::CaseInsensitive) == 0; });
    return found == m_fields.end() ? -1 : int(found - m_fields.begin());
}

bool DbfTable::IsDeleted(int row) const
{
    return HasCell(row, 0) && m_rows[row * RowSize()] == kDeletedMark;
}

QString DbfTable::Text(int row, int column) const
{
    return FromGbk(Cell(row, column).trimmed()).trimmed();
}

// A base table holds some hundred thousand numbers, read at every start: ASCII digits skip the GBK decoder.
int DbfTable::Int(int row, int column) const
{
    const QByteArrayView cell = Cell(row, column);
    return IsAscii(cell) ? ParseInt(cell) : ParseInt(Text(row, column));
}

double DbfTable::Number(int row, int column) const
{
    const QByteArrayView cell = Cell(row, column);
    if (const auto plain = PlainNumber(cell))
        return *plain;
    return IsAscii(cell) ? ParseDouble(cell) : ParseDouble(Text(row, column));
}

int DbfTable::AppendRow()
{
    m_rows.append(RowSize(), ' ');
    return RowCount() - 1;
}

void DbfTable::SetText(int row, int column, const QString& text)
{
    if (!HasCell(row, column))
        return;
    const DbfField& field = m_fields[column];
    const QByteArray bytes = ToGbk(LeftGbk(text, field.width));
    const bool isNumber = field.type == DbfField::Type::Numeric || field.type == DbfField::Type::Float;
    m_rows.replace(row * RowSize() + m_offsets[column], field.width,
                   isNumber ? bytes.rightJustified(field.width) : bytes.leftJustified(field.width));
}

void DbfTable::SetNumber(int row, int column, double number)
{
    if (HasCell(row, column))
        SetText(row, column, FitNumber(number, m_fields[column]));
}

bool DbfTable::HasCell(int row, int column) const
{
    return row >= 0 && row < RowCount() && column >= 0 && column < std::ssize(m_fields);
}

QByteArrayView DbfTable::Cell(int row, int column) const
{
    if (!HasCell(row, column))
        return {};
    return QByteArrayView(m_rows).sliced(row * RowSize() + m_offsets[column], m_fields[column].width);
}
