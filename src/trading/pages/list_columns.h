// The columns of a list of answer lines: the dictionary's visible fields, in the order that the user has saved.
// `query` is always the request's struct, and the account the current one.
#pragma once

#include "trading/controls/list/list_contents.h"

struct query_column {
    FieldId id{};
    QString title;

    bool operator==(const query_column&) const = default;
};

using query_columns = std::vector<query_column>;

query_columns DefaultColumns(StructId query);
// Saved entries whose field is gone are dropped, new fields follow at the end, and the saved layout is brought up to
// date.
query_columns BuildColumns(StructId query);
// No columns means the dictionary's order. False when the file could not be written.
bool SaveListLayout(StructId query, const query_columns& columns);

// With the marks and alignments of their fields.
std::vector<list_column> ListColumnsOf(const query_columns& columns);
QStringList CellsOf(const WtLine& line, const query_columns& columns);
// -1 when no column shows the field.
int ColumnOf(FieldId id, const query_columns& columns);
