#include "terminal/quote_session/transport/quote_connection.h"

#include "platform/messages.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/quote_session/transport/connection_loss.h"

namespace {

constexpr QByteArrayView kPushMark = "\xF8\xF8\xF8\xF8";

} // namespace

// All that lasts as long as one TCP connection. Deleting it also drops the socket's notices that are still queued.
struct CQuoteConnection::Line : QObject {
    SocketPtr socket;
    CAnswerFramer framer;
    bool delivering = false;

    std::optional<QuoteAnswer> NextAnswer()
    {
        if (socket->bytesAvailable() > 0) {
            const QByteArray bytes = socket->readAll();
            g_bytesReceived += uint32_t(bytes.size());
            framer.Append(bytes);
        }
        return framer.Next();
    }
};

CQuoteConnection::CQuoteConnection(QuoteChannel channel)
    : m_channel(channel), m_requests([this](const QByteArray& packet) {
          if (m_line)
              m_line->socket->write(packet);
      })
{
    connect(&m_connector, &CRouteConnector::Connected, this, &CQuoteConnection::OnRouteOpen);
    connect(&m_connector, &CRouteConnector::Failed, this, [this](const QString& text) {
        m_status = text;
        ReportConnect(false);
    });
}

CQuoteConnection::~CQuoteConnection() = default;

void CQuoteConnection::Connect()
{
    if (!IsConnected())
        m_connector.Start(g_proxySettings, kQuoteRoute, m_server);
}

void CQuoteConnection::OnRouteOpen()
{
    m_requests.ForgetUnanswered();
    m_line = std::make_unique<Line>();
    m_line->socket = m_connector.TakeSocket();
    // Queued, because a handler may open a dialog and close the line from there.
    const auto receive = [this] { Receive(); };
    connect(m_line->socket.get(), &QTcpSocket::readyRead, m_line.get(), receive, Qt::QueuedConnection);
    connect(m_line->socket.get(), &QTcpSocket::disconnected, m_line.get(), receive, Qt::QueuedConnection);
    ReportConnect(true);
}

void CQuoteConnection::ReportConnect(bool connected)
{
    const bool byFrame = g_reconnectState[size_t(m_channel)] == ReconnectState::Connecting;
    SendMsg(byFrame ? g_answerWnd : g_connectDlg, UM_SOCKET_CONNECTED, connected, MsgParam(m_channel));
}

void CQuoteConnection::Disconnect()
{
    m_connector.Cancel();
    m_line.reset();
    if (m_channel == QuoteChannel::Quote)
        SendMsg(dynamic_cast<QObject*>(g_sessionFrame), UM_QUOTE_DISCONNECTED);
}

bool CQuoteConnection::SendRequest(QByteArrayView body)
{
    const RequestStamp stamp{g_requestSerial, g_requestPurpose, g_requestMode, g_requestInBackground};
    if (!IsConnected() || body.size() > kMaxRequestBody ||
        !m_requests.Submit(stamp, FrameRequest(m_channel, stamp, body)))
        return false;
    g_bytesSent += uint32_t(body.size());
    return true;
}

void CQuoteConnection::Receive()
{
    const QPointer<Line> line = m_line.get();
    if (std::exchange(line->delivering, true))
        return; // a handler has a dialog open; the loop below goes on when it returns
    while (std::optional<QuoteAnswer> answer = line->NextAnswer()) {
        Deliver(std::move(*answer));
        if (!line)
            return;
    }
    line->delivering = false;

    if (line->socket->state() != QAbstractSocket::ConnectedState) {
        Disconnect();
        OnConnectionLost(m_channel);
    }
}

void CQuoteConnection::Deliver(QuoteAnswer answer)
{
    m_requests.OnAnswer(answer.header);
    // A damaged packet still ends its request, and its owner hears that it failed: it has no body to read.
    m_answer = std::move(answer);
    if (const QByteArray body = m_answer.body; !m_answer.damaged && body.startsWith(kPushMark))
        SendMsg(g_answerWnd, UM_PUSH_DATA, 0, reinterpret_cast<MsgParam>(body.constData() + kPushMark.size()));
    else
        SendMsg(g_answerWnd, UM_HQ_ANSWER, MsgParam(m_channel));
}
