// Pushes the quotes of one security to the order window that has asked for them.
#pragma once

#include "terminal/core/securities/records.h"

#include <functional>

enum class OrderQuoteForm {
    Compact, // prices as floats, for the trading library's pages
    Integer, // prices in thousandths, for outside order programs
};

// 120 bytes in either form.
QByteArray EncodeOrderQuote(OrderQuoteForm form, const SecurityId& security, const quote_snapshot& quote);

// In the place of the window that was bound before. `send` gives false once the window is gone, which ends the link.
void BindOrderWindow(const SecurityId& security, OrderQuoteForm form, std::function<bool(const QByteArray&)> send);
