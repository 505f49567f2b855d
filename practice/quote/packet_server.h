// The framing that the quote and the additional-market servers share.
#pragma once

#include "practice/net/tcp_server.h"

#include <functional>
#include <map>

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

protected:
    PacketServer() : TcpServer(kRequestHeaderSize, kAnswerHeaderSize) {}

    // The request stands just past its code. An empty answer means that the code is unknown.
    virtual QByteArray Answer(int code, ByteReader request) = 0;

private:
    qsizetype BodySize(ByteReader header) const override;
    void Serve(Connection& connection, const QByteArray& header, const QByteArray& body) override;

    std::map<int, Rewriter> m_rewriters;
    bool m_compresses = true;
};

} // namespace practice
