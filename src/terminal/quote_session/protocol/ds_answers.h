// The answers of the additional-market server, which sends its records unpacked.
// Each decoder gives nothing for a body that is too short.
#pragma once

#include "terminal/quote_session/protocol/quote_answers.h"

#include <QTime>

struct ds_login_answer {
    bool accepted = false;
    QString text; // the reason of a refusal, else the server's edition
    QTime serverTime;
};

struct ds_quote_entry : quote_list_entry {
    std::optional<ds_quote_extra> extra;
};

using ext_text_line = GbkText<38>;

std::optional<ds_login_answer> DecodeDsLoginAnswer(ByteReader body);
std::optional<ds_quote_entry> DecodeDsQuote(ByteReader body);
std::optional<std::vector<ds_quote_entry>> DecodeDsQuoteList(ByteReader body);
// From the third bar on, one without prices becomes a flat bar at the close before it.
std::optional<std::vector<kline_bar>> DecodeDsBars(ByteReader body);
