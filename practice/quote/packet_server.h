// The framing that the quote and the additional-market servers share.
#pragma once

#include "practice/net/tcp_server.h"

#include <functional>
#include <map>
#include <optional>

namespace practice {

class PacketServer : public TcpServer {
public:
    static constexpr qsizetype kRequestHeaderSize = 10;
    static constexpr qsizetype kAnswerHeaderSize = 16;
    // Clients drop a longer one.
    static constexpr qsizetype kLargestBody = 32780;

    // Lets a test change the answers to a code before they are packed: lie about a count, cut one short.
    // An empty function takes that back.
    using Rewriter = std::function<QByteArray(QByteArray answer)>;
    void Rewrite(int code, Rewriter rewriter) { m_rewriters[code] = std::move(rewriter); }
    void SetCompression(bool on) { m_compresses = on; }

    // Sends data that answers no request to every client.
    void Push(const QByteArray& data);

    // A whole answer packet, echoing the serial, purpose and mode of the request's header.
    static QByteArray Frame(ByteReader requestHeader, const QByteArray& body, bool compressed);

    // The request stands just past its code. None refuses it: an unknown code or security, a request cut short or
    // one whose list claims more entries than it carries. The line is then closed, as a real server closes it.
    virtual std::optional<QByteArray> Answer(int code, ByteReader request) = 0;

protected:
    // `tag` is the first byte of the request headers this server takes; another closes the line.
    explicit PacketServer(uint8_t tag) : TcpServer(kRequestHeaderSize, kAnswerHeaderSize), m_tag(tag) {}

    // The first byte of a request's header names its channel.
    virtual bool TakesTag(uint8_t tag, int /*code*/) const { return tag == m_tag; }
    // Before its login a client may send only these; the answer to `code` tells whether it is in.
    virtual bool ServesBeforeLogin(int code) const = 0;
    virtual bool LetsIn(int code, const QByteArray& answer) const = 0;

private:
    qsizetype BodySize(ByteReader header) const override;
    void Serve(Connection& connection, const QByteArray& header, const QByteArray& body) override;

    const uint8_t m_tag;
    std::map<int, Rewriter> m_rewriters;
    bool m_compresses = true;
};

} // namespace practice
