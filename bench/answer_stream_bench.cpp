// The road of a grid page from the socket's bytes into the security table, against inflating the same bodies alone.
#include "bench/bench.h"
#include "platform/clock.h"
#include "practice/quote/quote_server.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/quote_session/quote_session.h"

#include <zlib.h>

namespace {

constexpr int kPages = 20;
constexpr qsizetype kSegmentSize = 1460;

struct Pages {
    QByteArray stream;
    QByteArrayList deflated;
};

// Also fills the security table with the server's lists.
Pages ServePages(int rows)
{
    Clock::Set(20240612, {14, 0});
    const practice::Market market;
    practice::QuoteServer server(market);
    g_stockTable = std::make_unique<CStockTable>();
    for (const int exchange : {MARKET_SZ, MARKET_SH}) {
        std::vector<stock_code_record> records;
        while (records.size() < market.Securities(exchange).size()) {
            const QByteArray part =
                server.Answer(int(BodyCode::SecurityListPart), ByteWriter().U16(exchange).U16(records.size()).Data())
                    .value();
            for (const security_list_entry& entry : OrEmpty(DecodeCountedRecords<security_list_entry>(part)))
                records.push_back(ConvertSecurityListEntry(entry, exchange));
        }
        g_stockTable->SetRecords(exchange, records);
    }

    constexpr int kAShares = 6;
    constexpr int kChangeColumn = 14;
    Pages pages;
    for (int page = 0; page < kPages; ++page) {
        ByteWriter request;
        request.U16(kAShares).U16(kChangeColumn).U16(page * rows).U16(rows).Write(GridOrder::Descending);
        const QByteArray body = server.Answer(int(BodyCode::GridPage), request.Data()).value();
        const QByteArray packet = server.Frame(BytesOf(request_header{}), body, true);
        pages.stream += packet;
        pages.deflated << packet.sliced(sizeof(answer_header));
    }
    Clock::Release();
    return pages;
}

void answer_stream(benchmark::State& state)
{
    const Pages pages = ServePages(int(state.range()));
    const QByteArrayView stream = pages.stream;
    const CQuoteSession session;
    CAnswerFramer framer;
    int64_t rows = 0;
    for (auto _ : state) {
        for (qsizetype at = 0; at < stream.size(); at += kSegmentSize) {
            framer.Append(stream.sliced(at, std::min(kSegmentSize, stream.size() - at)));
            while (std::optional<QuoteAnswer> answer = framer.Next()) {
                g_quoteConn->Deliver(std::move(*answer));
                rows += std::ssize(g_quoteProtocol->ReadGridQuotes());
            }
        }
    }
    if (rows != state.iterations() * kPages * state.range())
        state.SkipWithError("rows were lost");
    state.SetItemsProcessed(rows);
}

void answer_stream_baseline(benchmark::State& state)
{
    const Pages pages = ServePages(int(state.range()));
    std::vector<Bytef> body(kMaxAnswerBody);
    for (auto _ : state) {
        for (const QByteArray& deflated : pages.deflated) {
            uLongf size = body.size();
            if (uncompress(body.data(), &size, reinterpret_cast<const Bytef*>(deflated.data()), deflated.size()) !=
                Z_OK)
                state.SkipWithError("a page did not inflate");
        }
    }
}

BENCHMARK(answer_stream)->Arg(80);
BENCHMARK(answer_stream_baseline)->Arg(80);
const RatioTarget streamTarget("answer_stream/80", 3);

} // namespace
