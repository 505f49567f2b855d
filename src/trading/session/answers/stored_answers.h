// The pages of one query's answer, kept so that a row can be opened again.
#pragma once

#include "libs/trade_records/record.h"

#include <vector>

// Names a line of a store: the page from 0 in the low 16 bits, the line from 1 in the high 16. Lists keep it per row.
using RowIndex = uint32_t;

class CStoredAnswers {
public:
    struct Row {
        RowIndex index;
        const WtLine& line;
    };

    // `query` is the request's struct.
    explicit CStoredAnswers(StructId query = {}) : m_query(query) {}

    StructId Query() const { return m_query; }
    // The first page announces the total.
    void Append(CWtCommon page);

    // Also the position from which to ask for the next page.
    int ReceivedLines() const { return m_receivedLines; }
    int TotalLines() const { return m_pages.empty() ? 0 : m_pages.front().GetTotalReturn(); }
    // The last page brought lines, and either says that there are more or leaves the total unreached.
    bool HasMoreToFetch() const;

    // Lines stay valid until the store changes. Null when there is no such row.
    const WtLine* OpenStoredAnswer(RowIndex index) const;
    std::vector<Row> Rows() const;

private:
    StructId m_query;
    std::vector<CWtCommon> m_pages;
    int m_receivedLines = 0;
};
