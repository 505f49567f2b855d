// Turns a stored answer into the rows, the summary rows and the money lines of a query page.
#pragma once

#include "trading/pages/list_columns.h"
#include "trading/query/query_traits.h"
#include "trading/session/answers/stored_answers.h"

struct summary_settings {
    std::vector<int> groupColumns; // none for no summary
    bool averagePrices = false;
    bool summaryOnly = false; // the answer's own rows are left out
};

// Adds the name's column to a chosen code's, and the other way round.
summary_settings SummaryOf(const query_columns& columns, std::vector<int> chosen, bool summaryOnly);

// An answer row's key is its RowIndex.
inline bool IsSummaryRow(const list_row& row)
{
    return row.key < 0;
}

std::vector<list_row> BuildRows(const query_traits& traits, const CStoredAnswers& answers, const query_columns& columns,
                                TradeCurrency currency, const summary_settings& summary);

// Always renminbi, US dollars and Hong Kong dollars, in the order of TradeCurrency.
std::vector<money_line> BuildMoneyLines(const query_traits& traits, const CStoredAnswers& holdings,
                                        const CWtCommon& funds);
