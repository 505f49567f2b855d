// What happens when an account's line is lost: the page and the user are told, and the account logs in again.
#pragma once

#include "trading/session/trade_session.h"

enum class OnFailure { TellUser, KeepQuiet };

// Logs the account in again on a new line to the current centre. Nothing while that is already under way, except that a
// quiet one that the user now waits for tells its failure.
void ReconnectAccount(int index, OnFailure onFailure = OnFailure::TellUser);
// Closes the line, ends its request, and tries again after the reconnect interval.
void DropConnection(int index);

// From the session's socket, timers and answers. A login that is under way takes the fault over.
void HandleLineFault(CTradeSession& session, LineFault fault, const QString& text = {});
