// The words for an order's direction, and for the open/close and hedge flags of futures. Whatever is unknown is the
// first of its kind.
#pragma once

#include <QString>

#include <cstdint>

// 0 buys, 1 sells.
QString GetDirectionText(int direction);
int GetDirectionFromText(const QString& text);
// 0 opens, 1 closes, 2 closes today's.
QString GetOffsetFlagText(int flag);
int GetOffsetFlagFromText(const QString& text);
// 0 speculates, 1 hedges.
QString GetHedgeFlagText(int flag);
int GetHedgeFlagFromText(const QString& text);
// The lines of a futures confirmation that name the trading code and the hedge flag which the order carries.
QString FuturesTermsText(const QString& tradingCode, int hedge);
