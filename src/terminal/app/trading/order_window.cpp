#include "terminal/app/trading/order_window.h"

#include "platform/bytes.h"
#include "terminal/quote_session/protocol/order_link.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype kRecordSize = 120;
constexpr int kSharesPerLot = 100;

int32_t Saturated(double value)
{
    return std::isnan(value) ? 0 : int32_t(std::clamp<double>(value, INT32_MIN, INT32_MAX));
}

void PutCompactSide(ByteWriter& out, const quote_snapshot& quote, bool bids)
{
    const auto volume = [&](int level) { return bids ? quote.bidVolume[level] : quote.askVolume[level]; };
    for (int level = 0; level < kBookLevels; ++level)
        out.F32(volume(level) == 0 ? 0 : bids ? quote.bidPrice[level] : quote.askPrice[level]);
    for (int level = 0; level < kBookLevels; ++level)
        out.U32(volume(level));
}

void PutCompact(ByteWriter& out, const SecurityId& security, const quote_snapshot& quote)
{
    out.U8(security.market).TerminatedText(security.code, kStockCodeLength + 1).F32(quote.prevClose).F32(quote.last);
    PutCompactSide(out, quote, true);
    PutCompactSide(out, quote, false);
    out.F32(quote.furtherPrice);
}

void PutInteger(ByteWriter& out, const SecurityId& security, const quote_snapshot& quote)
{
    const auto putPrice = [&](float price) { out.I32(Saturated(std::round(price * 1000.0))); };
    const auto putVolume = [&](uint32_t lots) { out.I32(Saturated(double(lots) * kSharesPerLot)); };
    for (const float price : {quote.last, quote.open, quote.prevClose, quote.high, quote.low})
        putPrice(price);
    out.I32(Saturated(quote.amount));
    putVolume(quote.volume);
    for (const bool bids : {true, false})
        for (int level = 0; level < kBookLevels; ++level)
            putPrice(bids ? quote.bidPrice[level] : quote.askPrice[level]);
    for (const bool bids : {true, false})
        for (int level = 0; level < kBookLevels; ++level)
            putVolume(bids ? quote.bidVolume[level] : quote.askVolume[level]);
    out.Bytes(ToGbk(QString("MURV" + security.code.left(kStockCodeLength))));
}

struct OrderWindow {
    OrderQuoteForm form;
    std::function<bool(const QByteArray&)> send;
    QByteArray lastSent;
};

void SendQuoteToOrderWindow(OrderWindow& window, const quote_snapshot& quote)
{
    const QByteArray record = EncodeOrderQuote(window.form, g_orderLink.security, quote);
    if (std::exchange(window.lastSent, record) != record && !window.send(record))
        g_orderLink = {};
}

} // namespace

QByteArray EncodeOrderQuote(OrderQuoteForm form, const SecurityId& security, const quote_snapshot& quote)
{
    ByteWriter out;
    (form == OrderQuoteForm::Compact ? PutCompact : PutInteger)(out, security, quote);
    return out.Take().leftJustified(kRecordSize, '\0');
}

void BindOrderWindow(const SecurityId& security, OrderQuoteForm form, std::function<bool(const QByteArray&)> send)
{
    const auto window = std::make_shared<OrderWindow>(form, std::move(send));
    g_orderLink = {.security = security,
                   .sendToWindow = [window](const quote_snapshot& quote) { SendQuoteToOrderWindow(*window, quote); }};
}
