// The quick-order link: a trading window follows the quotes of one security.
#pragma once

#include "terminal/core/securities/records.h"

#include <functional>

struct order_link {
    SecurityId security;
    bool updated = false; // set by each quote of it
    // Sends a quote to the linked order window; empty while there is none.
    std::function<void(const quote_snapshot&)> sendToWindow;

    void OnQuote(const SecurityId& quoted, const quote_snapshot& quote)
    {
        if (quoted != security)
            return;
        updated = true;
        if (const auto send = sendToWindow) // a copy, since the window may unlink itself
            send(quote);
    }
};

// The main frame sets it when a trading window asks for quotes.
inline order_link g_orderLink;
