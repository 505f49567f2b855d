// The practice trading centre: a keyed line, real books, and prices from the same market as the quote server's.
//
// The first customer, 10000001, holds 600036 under three Shanghai shareholders, a bond, a warrant and B shares.
// The second, 10000002, has the further fund account 10000003. The third, 10000005, also trades on credit and in
// futures. See books/practice_customers.cpp.
#pragma once

#include "practice/centre/business/back_office.h"
#include "practice/centre/wire.h"
#include "practice/net/tcp_server.h"

namespace practice {

// What only a trading centre can do wrong; Inject has the faults of any line.
enum class Mishap {
    // The request is not served.
    Refusal,        // a failed record, with kMishapText
    NegativeStatus, // of a business answer: kMishapStatus
    ClosingNotice,  // packet 4200 in the answer's place, with kMishapText
    EvictionNotice, // packet 4301 likewise
    // The request is served, and its answer spoilt.
    BadDigest,        // the packet's last byte is wrong
    BadLength,        // a length inside the body passes its end
    UnreadableRecord, // the body is sound and its record is noise
    EmptyRecord,      // the body is sound and holds no record
};

struct CentreRequest {
    uint16_t kind = 0;
    uint16_t tag = 0;
    QByteArray prefix;
    WtLine fields;

    QString Text(FieldId id) const { return fields.GetItemValueFromID(id); }
};

// Received() gives each request's deciphered body and, as its header, the whole packet as it was on the wire.
// The code of a request is its centre::PacketCode, or CodeOf its struct.
class TradingCentre : public TcpServer {
public:
    static constexpr const char* kMishapText = "模拟交易中心拒绝了请求";
    static constexpr int kMishapStatus = -3;

    explicit TradingCentre(const Market& market);

    // Takes the customers' passwords and [CENTRE] HandshakeKey and BrokerId.
    void Configure(const Profile& settings);
    // Names the customers, with their passwords, in an installation's connect.cfg, where the trading login shows them.
    void ListAccounts(Profile& config);
    centre::CentreOptions& Options() { return m_options; }

    std::deque<centre::Customer>& Customers() { return m_office.Customers(); }
    centre::Customer& FirstCustomer() { return Customers().front(); }
    // Replaces the customer's past trades by that many.
    void MakeHistory(centre::Customer& customer, int orderCount) const;
    // Answers that struct with the script from now on. One that the dictionary lacks is added, with those columns.
    void Script(StructId id, centre::BackOffice::Script script, const std::vector<FieldId>& columns = {});

    static int CodeOf(StructId id);
    // Lets `after` requests of that code pass, then spoils the next `times`.
    void Spoil(Mishap mishap, int code, int times = 1, int after = 0) { m_mishaps.Add(mishap, code, times, after); }
    void ClearMishaps() { m_mishaps = {}; }
    // To every client, unasked. `code` is centre::kClosingNotice or centre::kEvictionNotice.
    void SendNotice(centre::PacketCode code, const QString& text);

    // Oldest first.
    std::vector<CentreRequest> Requests(StructId id) const;

private:
    struct Line {
        centre::LineCipher cipher;
        centre::Visitor visitor;
    };
    struct Request {
        centre::RequestHead head;
        centre::BusinessPrefix prefix;
        QByteArray body;
        std::optional<Mishap> mishap;
    };

    qsizetype BodySize(ByteReader header) const override;
    void Serve(Connection& connection, const QByteArray& header, const QByteArray& rest) override;

    // Nothing for a request that has no place on this line.
    std::optional<QByteArray> AnswerBody(Line& line, const Request& request);
    std::optional<QByteArray> HandshakeBody(Line& line, const Request& request);
    QByteArray RecordData(Line& line, const Request& request);
    QByteArray BusinessBody(Line& line, const Request& request);

    centre::Exchanges m_exchanges;
    centre::CentreOptions m_options;
    centre::BackOffice m_office;
    FaultPlan<Mishap> m_mishaps;
    QTimer m_matcher;
};

} // namespace practice
