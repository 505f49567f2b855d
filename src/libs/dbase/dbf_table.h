// dBase III tables (.dbf) with GBK text. A table is held whole in memory and replaced on disk in one step.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct DbfField {
    enum class Type : char { Character = 'C', Numeric = 'N', Float = 'F', Date = 'D', Logical = 'L' };

    QString name; // at most 10 characters
    Type type = Type::Character;
    uint8_t width = 0;
    uint8_t decimals = 0;
};

// Rows and columns count from 0. A column of -1, as Column() gives for a field that the table lacks, reads as empty
// and takes no value; so a caller looks its columns up once and needs no test for each row.
class DbfTable {
public:
    // A new table without rows.
    explicit DbfTable(std::vector<DbfField> fields);

    // Nothing when the file is missing, is no dBase table or holds fewer rows than its header says.
    static std::optional<DbfTable> Load(const QString& path);
    static std::optional<DbfTable> FromBytes(QByteArrayView bytes);
    bool Save(const QString& path) const;
    QByteArray ToBytes() const;

    const std::vector<DbfField>& Fields() const { return m_fields; }
    // By name, in any case; -1 when there is no such field.
    int Column(const QString& name) const;
    int RowCount() const { return int(m_rows.size() / RowSize()); }
    // A deleted row keeps its place and its values.
    bool IsDeleted(int row) const;

    // Without the blanks that pad it.
    QString Text(int row, int column) const;
    // As atoi and atof of the text.
    int Int(int row, int column) const;
    double Number(int row, int column) const;

    // Adds a row of blanks and returns its number.
    int AppendRow();
    // Cut to the field's width on a character boundary.
    void SetText(int row, int column, const QString& text);
    // With the field's decimals, or as many of them as fit. A number that fits in no form leaves the field blank.
    void SetNumber(int row, int column, double number);

private:
    // takeRows gives the rows that lie at an offset of the bytes, for a table that passed its checks.
    static std::optional<DbfTable> FromBytes(QByteArrayView bytes,
                                             const std::function<QByteArray(qsizetype at, qsizetype size)>& takeRows);

    qsizetype RowSize() const { return m_offsets.back(); }
    bool HasCell(int row, int column) const;
    QByteArrayView Cell(int row, int column) const;

    std::vector<DbfField> m_fields;
    std::vector<qsizetype> m_offsets; // of each field within a row, then of the row's end
    QByteArray m_rows;
};
