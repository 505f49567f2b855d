#include "practice/net/tcp_server.h"

#include <set>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace practice {

namespace {

constexpr size_t kRequestsRemembered = 20000;
// Long enough for the client to read each piece on its own.
constexpr std::chrono::milliseconds kPauseBetweenPieces{2};

QByteArray Garbled(QByteArray packet, qsizetype headerSize)
{
    for (qsizetype i = headerSize; i < packet.size(); ++i)
        packet[i] = char(packet[i] ^ (0xA5 + i * 29));
    return packet;
}

} // namespace

Connection::Connection(QTcpSocket* socket, QObject* parent) : QObject(parent), m_socket(socket)
{
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_pacer.setInterval(kPauseBetweenPieces);
    connect(&m_pacer, &QTimer::timeout, this, &Connection::WriteNextPiece);
}

void Connection::Send(const QByteArray& bytes)
{
    if (m_closing || bytes.isEmpty())
        return;
    if (m_holding)
        m_heldBytes += bytes;
    else if (m_pieces.empty())
        m_socket->write(bytes);
    else
        m_pieces.push_back(bytes);
}

void Connection::Close()
{
    m_closing = true;
    if (m_pieces.empty())
        m_socket->disconnectFromHost();
}

void Connection::SendInPieces(const QByteArray& bytes)
{
    if (m_holding || m_closing)
        return Send(bytes);
    const qsizetype size = bytes.size();
    qsizetype from = 0;
    for (const qsizetype cut : std::set<qsizetype>{1, 3, 7, 13, 17, size / 2, size - 1, size}) {
        if (cut > from && cut <= size)
            m_pieces.push_back(bytes.sliced(from, cut - from));
        from = std::max(from, cut);
    }
    m_pacer.start();
}

void Connection::Release()
{
    m_holding = false;
    Send(std::exchange(m_heldBytes, {}));
}

void Connection::WriteNextPiece()
{
    if (!m_pieces.empty()) {
        m_socket->write(m_pieces.front());
        m_pieces.pop_front();
    }
    if (m_pieces.empty()) {
        m_pacer.stop();
        if (m_closing)
            Close();
    }
}

TcpServer::TcpServer(qsizetype requestHeaderSize, qsizetype answerHeaderSize)
    : m_requestHeaderSize(requestHeaderSize), m_answerHeaderSize(answerHeaderSize)
{
    QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this] { Accept(); });
}

TcpServer::~TcpServer()
{
    m_listener.close();
    DropConnections();
    ReleasePort();
}

bool TcpServer::Start()
{
    ReleasePort();
    if (!m_listener.isListening() && !m_listener.listen(QHostAddress::LocalHost, m_port))
        return false;
    m_port = m_listener.serverPort();
    return true;
}

bool TcpServer::StartAt(quint16 port)
{
    ReleasePort();
    if (port != 0)
        m_listener.listen(QHostAddress::LocalHost, port);
    return Start();
}

void TcpServer::Stop()
{
    const bool listened = m_listener.isListening();
    m_listener.close();
    DropConnections();
    if (listened)
        HoldPort();
}

void TcpServer::HoldPort()
{
    ReleasePort();
    m_portHold = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_portHold < 0)
        return;
    // Bound as the listener was, beside the server's own lines that may still linger on the port (TIME_WAIT); then
    // without SO_REUSEADDR, which no other socket may bind beside.
    int reuse = 1;
    ::setsockopt(m_portHold, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_portHold, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return ReleasePort();
    reuse = 0;
    ::setsockopt(m_portHold, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
}

void TcpServer::ReleasePort()
{
    if (m_portHold >= 0)
        ::close(std::exchange(m_portHold, -1));
}

void TcpServer::DropConnections()
{
    for (Connection* connection : std::exchange(m_connections, {})) {
        connection->m_closing = true;
        connection->m_pieces.clear();
        connection->m_socket->disconnect(connection);
        connection->m_socket->abort();
        connection->deleteLater();
    }
}

void TcpServer::SendToAll(const QByteArray& bytes)
{
    for (Connection* connection : m_connections)
        connection->Send(bytes);
}

void TcpServer::Inject(Fault fault, int code, int times, int after)
{
    m_faults.Add(fault, code, times, after);
}

void TcpServer::ClearFaults()
{
    m_faults = {};
    ReleaseHeld();
}

void TcpServer::ReleaseHeld()
{
    for (Connection* connection : m_connections)
        connection->Release();
}

std::vector<ReceivedRequest> TcpServer::Received(int code) const
{
    std::vector<ReceivedRequest> requests;
    for (const ReceivedRequest& request : m_received) {
        if (code == kAnyCode || request.code == code)
            requests.push_back(request);
    }
    return requests;
}

std::vector<int> TcpServer::ReceivedCodes() const
{
    std::vector<int> codes;
    codes.reserve(m_received.size());
    for (const ReceivedRequest& request : m_received)
        codes.push_back(request.code);
    return codes;
}

void TcpServer::Record(ReceivedRequest request)
{
    if (m_received.size() == kRequestsRemembered)
        m_received.pop_front();
    m_received.push_back(std::move(request));
}

void TcpServer::Reply(Connection& connection, int code, const QByteArray& packet)
{
    const std::optional<Fault> fault = m_faults.Take(code);
    if (!fault)
        return connection.Send(packet);
    switch (*fault) {
    case Fault::Silence: return;
    case Fault::Drop: return connection.Close();
    case Fault::DropHalfway: connection.Send(packet.first(packet.size() / 2)); return connection.Close();
    case Fault::Split: return connection.SendInPieces(packet);
    case Fault::Garble: return connection.Send(Garbled(packet, m_answerHeaderSize));
    case Fault::Hold: connection.m_holding = true; return connection.Send(packet);
    }
}

void TcpServer::Accept()
{
    while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
        auto* connection = new Connection(socket, &m_listener);
        m_connections.push_back(connection);
        QObject::connect(socket, &QTcpSocket::readyRead, connection, [this, connection] { Read(*connection); });
        QObject::connect(socket, &QTcpSocket::disconnected, connection, [this, connection] {
            std::erase(m_connections, connection);
            connection->m_closing = true;
            connection->m_pieces.clear();
            connection->m_socket->disconnect(connection);
            connection->deleteLater();
        });
    }
}

void TcpServer::Read(Connection& connection)
{
    QByteArray& input = connection.m_input;
    input += connection.m_socket->readAll();
    while (!connection.m_closing && input.size() >= m_requestHeaderSize) {
        const QByteArray header = input.first(m_requestHeaderSize);
        const qsizetype bodySize = BodySize(header);
        if (bodySize < 0)
            return connection.Close();
        if (input.size() < m_requestHeaderSize + bodySize)
            return;
        const QByteArray body = input.sliced(m_requestHeaderSize, bodySize);
        input.remove(0, m_requestHeaderSize + bodySize);
        Serve(connection, header, body);
    }
}

} // namespace practice
