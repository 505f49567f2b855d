// What a query page says when rows are cancelled or given up.
#pragma once

#include "trading/pages/batch_runner.h"
#include "trading/query/query_traits.h"
#include "trading/session/message_box.h"

class WtLine;

// For a page with check boxes, that none is checked.
trade_message NothingChosenMessage(const query_traits& traits);
// `number` is the row's, from 1.
QString CancelQuestion(const query_traits& traits, const WtLine& row, int number);
QString NotSentText(RowAction action);
QString BatchReport(RowAction action, const batch_result& result);
