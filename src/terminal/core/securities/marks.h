// The symbol or note that the user puts on a security, kept in mark.dat.
#pragma once

#include "terminal/core/securities/records.h"

#include <optional>

// Marks 1 to 6 are the symbols ① to ⑥.
constexpr int kNoMark = 0;
constexpr int kTextMark = 7;

void SetStockMark(stock_code_record* record, int mark);
void SetStockMarkText(stock_code_record* record, const QString& text);
// Nothing unless the security has a text mark. The header names the security and says how to change the note.
std::optional<QString> GetStockMarkText(const stock_code_record* record, bool withHeader = false);

// "①" to "⑥" or "T"; empty for no mark.
QString GetMarkSymbol(int mark);
// The colour of a symbol in menus and pickers, as 0x00BBGGRR.
std::optional<uint32_t> GetMarkColor(int mark);
