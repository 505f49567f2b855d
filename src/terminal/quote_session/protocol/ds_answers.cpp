#include "terminal/quote_session/protocol/ds_answers.h"

#include "terminal/core/securities/stock_table.h"

namespace {

ds_quote_entry DecodeDsQuoteRecord(ByteReader& body)
{
    ds_quote_entry entry{{DecodeDsSecurity(body), body.Read<quote_snapshot>()}};
    entry.record = g_stockTable->FindDsRecord(entry.security.market, entry.security.code);
    if (entry.quote.hasExtra)
        entry.extra = body.Read<ds_quote_extra>();
    return entry;
}

} // namespace

std::optional<ds_login_answer> DecodeDsLoginAnswer(ByteReader body)
{
    constexpr int kRefusalOffset = 3;
    constexpr int kTimeOffset = 57;
    constexpr int kEditionOffset = 183;
    if (body.U8() == 0)
        return IfWhole(body, ds_login_answer{false, body.At(kRefusalOffset).TerminatedText()});

    body.Seek(kTimeOffset);
    const auto [minute, hour, hundredths, second] = body.Read<std::array<uint8_t, 4>>();
    return IfWhole(body, ds_login_answer{true, body.At(kEditionOffset).TerminatedText(), {hour, minute, second}});
}

std::optional<ds_quote_entry> DecodeDsQuote(ByteReader body)
{
    const ds_quote_entry entry = DecodeDsQuoteRecord(body);
    return IfWhole(body, entry);
}

std::optional<std::vector<ds_quote_entry>> DecodeDsQuoteList(ByteReader body)
{
    const int count = body.U16();
    return DecodeList(body, count, kUnlimitedRoom, DecodeDsQuoteRecord);
}

std::optional<std::vector<kline_bar>> DecodeDsBars(ByteReader body)
{
    constexpr int kCountOffset = 18;
    auto bars = DecodeCountedRecords<kline_bar>(body.At(kCountOffset));
    for (size_t i = 2; bars && i < bars->size(); ++i) {
        kline_bar& bar = (*bars)[i];
        const float close = (*bars)[i - 1].close;
        if (std::min({bar.open, bar.high, bar.low, bar.close}) < kMinPrice)
            bar = {bar.date, close, close, close, close};
    }
    return bars;
}
