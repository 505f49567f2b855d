// What every practice server shares: a loopback port, request framing, a log of requests, and faults on demand.
#pragma once

#include "platform/bytes.h"
#include "practice/net/fault_plan.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <any>
#include <deque>
#include <limits>
#include <vector>

namespace practice {

// What befalls an answer. The request itself is always served.
enum class Fault {
    Silence,     // nothing is sent
    Drop,        // the line is closed in its place
    DropHalfway, // half of it is sent, then the line is closed
    Split,       // it arrives in several pieces, some cut inside the header
    Garble,      // the header is sound and the body is noise
    Hold,        // it and all that follow wait for ReleaseHeld(), then arrive run together
};

struct ReceivedRequest {
    int code = 0;
    QByteArray body;
    QByteArray header;
};

// One client's line. It is deleted some time after either side closes it.
class Connection : public QObject {
public:
    // What the server remembers about this client; made at first use.
    template <typename T>
    T& State()
    {
        return m_state.has_value() ? std::any_cast<T&>(m_state) : m_state.emplace<T>();
    }

    void Send(const QByteArray& bytes);
    // After what was sent before.
    void Close();

private:
    friend class TcpServer;
    Connection(QTcpSocket* socket, QObject* parent);

    void SendInPieces(const QByteArray& bytes);
    void Release();
    void WriteNextPiece();

    QTcpSocket* m_socket;
    QByteArray m_input;
    std::deque<QByteArray> m_pieces;
    QTimer m_pacer;
    QByteArray m_heldBytes;
    bool m_holding = false;
    bool m_closing = false;
    std::any m_state;
};

// Runs on the event loop of the thread that made it.
class TcpServer {
public:
    static constexpr int kAnyCode = FaultPlan<Fault>::kAnyCode;
    static constexpr int kAlways = std::numeric_limits<int>::max();

    virtual ~TcpServer();
    Q_DISABLE_COPY_MOVE(TcpServer)

    // Takes a free loopback port, or after Stop() the same one again.
    bool Start();
    // Likewise, but first tries this one.
    bool StartAt(quint16 port);
    // Closes every line and refuses new ones, as a dead host does. The port stays this server's meanwhile, so that no
    // server of another program takes it and answers in its place.
    void Stop();
    quint16 Port() const { return m_port; }

    int ConnectionCount() const { return int(m_connections.size()); }
    void DropConnections();
    // Bytes that nobody asked for.
    void SendToAll(const QByteArray& bytes);

    // Lets `after` answers to that code pass, then spoils the next `times`.
    void Inject(Fault fault, int code = kAnyCode, int times = 1, int after = 0);
    void ClearFaults();
    void ReleaseHeld();

    // The latest requests, oldest first.
    std::vector<ReceivedRequest> Received(int code = kAnyCode) const;
    std::vector<int> ReceivedCodes() const;
    void ForgetReceived() { m_received.clear(); }

protected:
    TcpServer(qsizetype requestHeaderSize, qsizetype answerHeaderSize);

    // The length of the body that follows the header; negative closes the line.
    virtual qsizetype BodySize(ByteReader header) const = 0;
    // Called for each whole request. It should Record() the request and Reply().
    virtual void Serve(Connection& connection, const QByteArray& header, const QByteArray& body) = 0;

    void Record(ReceivedRequest request);
    // Sends a whole packet, unless a fault waits for that code.
    void Reply(Connection& connection, int code, const QByteArray& packet);

private:
    void Accept();
    void Read(Connection& connection);

    const qsizetype m_requestHeaderSize;
    const qsizetype m_answerHeaderSize;
    // A socket bound to the port and never listened on, while the server is stopped: the system refuses every
    // connection to the port, and lets no other socket bind it.
    void HoldPort();
    void ReleasePort();

    QTcpServer m_listener; // the parent of the connections
    quint16 m_port = 0;
    int m_portHold = -1;
    std::vector<Connection*> m_connections;
    FaultPlan<Fault> m_faults;
    std::deque<ReceivedRequest> m_received;
};

} // namespace practice
