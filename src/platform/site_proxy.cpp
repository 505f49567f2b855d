#include "platform/site_proxy.h"

#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <array>

#include <sys/resource.h>

namespace {

// What each side may have waiting to be written before the other is read no further.
constexpr qint64 kBuffered = 64 * 1024;
// The longest request head that a browser sends, and the longest answer head of a site's that is read as one.
constexpr qsizetype kLongestHead = 16 * 1024;
constexpr qsizetype kLongestAnswerHead = 64 * 1024;
constexpr QByteArrayView kEndOfHead = "\r\n\r\n";
// The share of the process's descriptors that the carried connections may take, two each, and the bounds of their
// number.
constexpr rlim_t kDescriptorShare = 4;
constexpr int kFewestCarried = 16;
constexpr int kMostCarried = 1024;
// After the process ran out of descriptors, the proxy takes new clients again after this.
constexpr auto kAcceptPause = std::chrono::seconds(1);
// A pane's password: 128 random bits.
constexpr int kPasswordWords = 4;

// The headers that speak of a line rather than of the request, which each side of the proxy says for itself.
bool IsLineHeader(QByteArrayView name)
{
    for (QByteArrayView line : {"connection", "proxy-connection", "keep-alive", "proxy-authorization"})
        if (name.compare(line, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

struct Head {
    QByteArray method;
    QByteArray target;
    QByteArray version;
    std::vector<std::pair<QByteArray, QByteArray>> fields;

    QByteArray Field(QByteArrayView name) const
    {
        for (const auto& [field, value] : fields)
            if (name.compare(field, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    // The first line as given, and every field but those of the line, which close it after one exchange.
    QByteArray Rewritten(const QByteArray& firstLine) const
    {
        QByteArray head = firstLine + "\r\n";
        for (const auto& [field, value] : fields)
            if (!IsLineHeader(field))
                head += field + ": " + value + "\r\n";
        return head + "Connection: close\r\n\r\n";
    }
};

// A head without its final empty line: a first line of three parts (a request's, or an answer's, whose reason may
// have blanks), then fields. Nothing for what is not one.
std::optional<Head> ReadHead(QByteArrayView text)
{
    const QList<QByteArray> lines = text.toByteArray().split('\n');
    Head head;
    const QByteArray first = lines.front().trimmed();
    const qsizetype one = first.indexOf(' ');
    const qsizetype two = first.indexOf(' ', one + 1);
    if (one <= 0)
        return std::nullopt;
    head.method = first.left(one);
    head.target = two < 0 ? first.mid(one + 1) : first.mid(one + 1, two - one - 1);
    head.version = two < 0 ? QByteArray() : first.mid(two + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return std::nullopt;
        head.fields.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return head;
}

// "host:port" of a tunnel, an address of version 6 in brackets.
std::optional<std::pair<QString, quint16>> ReadAuthority(const QByteArray& authority)
{
    const qsizetype colon = authority.lastIndexOf(':');
    bool ok = false;
    const quint16 port = colon < 0 ? 0 : authority.mid(colon + 1).toUShort(&ok);
    QString host = QString::fromLatin1(authority.left(colon));
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    if (!ok || port == 0 || host.isEmpty())
        return std::nullopt;
    return std::pair{host, port};
}

QByteArray Answer(QByteArrayView status, QByteArrayView fields = {})
{
    return "HTTP/1.1 " + status.toByteArray() + "\r\n" + fields.toByteArray() +
           "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

QByteArrayView Failure(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::SocketAccessError: return "403 Forbidden"; // what the user's proxy forbids
    case QAbstractSocket::SocketTimeoutError: return "504 Gateway Timeout";
    default: return "502 Bad Gateway";
    }
}

// The same bytes, in a time that does not tell how many of them were right.
bool SameSecret(QByteArrayView one, QByteArrayView other)
{
    if (one.size() != other.size())
        return false;
    unsigned char differs = 0;
    for (qsizetype i = 0; i < one.size(); ++i)
        differs |= static_cast<unsigned char>(one[i] ^ other[i]);
    return differs == 0;
}

int CarriedByDescriptors()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kMostCarried;
    return std::clamp(int(limit.rlim_cur / kDescriptorShare / 2), kFewestCarried, kMostCarried);
}

} // namespace

// One client of the proxy's, from its connection to the end of what it carries, and the site's side of it.
class SiteProxy::Line : public QObject {
public:
    Line(SiteProxy& proxy, QTcpSocket* client) : QObject(proxy.m_server), m_proxy(proxy), m_client(client)
    {
        client->setParent(this);
        client->setReadBufferSize(kBuffered);
        m_proxy.m_waitingLines.push_back(this);
        m_proxy.m_waitingCount = int(m_proxy.m_waitingLines.size());
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] {
            if (m_waiting)
                return Close();
            Refuse("504 Gateway Timeout");
        });
        m_deadline.start(m_proxy.m_limits.request);
        connect(client, &QTcpSocket::readyRead, this, [this] { ReadRequest(); });
        connect(client, &QTcpSocket::disconnected, this, [this] { Ended(); });
    }

    ~Line() override
    {
        StopWaiting();
        StopCarrying();
    }

    // A newer client takes its place: what it has sent by now is its last chance.
    void Evict()
    {
        m_client->waitForReadyRead(0);
        if (m_waiting)
            Close();
    }

    // At once, with whatever was still to be said.
    void Close()
    {
        StopWaiting();
        StopCarrying();
        m_client->abort();
        if (m_site)
            m_site->abort();
        deleteLater();
    }

private:
    void ReadRequest()
    {
        m_said += m_client->read(kLongestHead + kEndOfHead.size() - m_said.size());
        const qsizetype end = m_said.indexOf(kEndOfHead);
        if (end < 0) {
            if (m_said.size() > kLongestHead)
                Refuse("431 Request Header Fields Too Large");
            return;
        }
        disconnect(m_client, &QTcpSocket::readyRead, this, nullptr);
        StopWaiting();
        const std::optional<Head> head = ReadHead(QByteArrayView(m_said).first(end));
        m_said.remove(0, end + kEndOfHead.size());
        if (!head || !head->version.startsWith("HTTP/1."))
            return Refuse("400 Bad Request");
        const std::optional<Passed> pane = m_proxy.PaneOf(head->Field("Proxy-Authorization"));
        if (!pane)
            return Refuse("407 Proxy Authentication Required",
                          QByteArray("Proxy-Authenticate: Basic realm=\"") + kRealm + "\"\r\n");
        if (head->method == "CONNECT") {
            const auto authority = ReadAuthority(head->target);
            if (!authority)
                return Refuse("400 Bad Request");
            return Open(*pane, authority->first, authority->second, {});
        }
        // A plain request names its address whole; it goes to the site with its path alone.
        const QUrl address(QString::fromLatin1(head->target), QUrl::StrictMode);
        if (!address.isValid() || address.scheme() != u"http" || address.host().isEmpty())
            return Refuse("400 Bad Request");
        const QByteArray path = address.path(QUrl::FullyEncoded).toLatin1();
        const QByteArray query = address.hasQuery() ? "?" + address.query(QUrl::FullyEncoded).toLatin1() : QByteArray();
        m_answerPending = true;
        Open(*pane, address.host(), quint16(address.port(80)),
             head->Rewritten(head->method + ' ' + (path.isEmpty() ? "/" : path) + query + ' ' + head->version));
    }

    void Open(const Passed& pane, const QString& host, quint16 port, const QByteArray& request)
    {
        if (!pane.site.Reaches(host, port))
            return Refuse("403 Forbidden");
        if (!m_proxy.MakeRoomFor(pane.user))
            return Refuse("503 Service Unavailable");
        m_carriedBy = pane.user;
        m_proxy.m_carriedLines[pane.user].push_back(this);
        ++m_proxy.m_carriedCount;
        m_deadline.start(m_proxy.m_limits.connect);

        m_site = new QTcpSocket(this);
        m_site->setReadBufferSize(kBuffered);
        const QList<QNetworkProxy> ways = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(host, port));
        m_site->setProxy(ways.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : ways.first());
        connect(m_site, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (!m_splicing)
                Refuse(Failure(error));
        });
        connect(m_site, &QTcpSocket::connected, this, [this, request] {
            m_deadline.stop();
            m_splicing = true;
            if (request.isEmpty())
                m_client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            else
                m_site->write(request);
            Splice();
        });
        connect(m_site, &QTcpSocket::disconnected, this, [this] { Ended(); });
        m_site->connectToHost(host, port);
    }

    // Copies both ways; each side that closes closes the other once what it sent has been written.
    void Splice()
    {
        connect(m_client, &QTcpSocket::readyRead, this, [this] { Pump(m_client, m_site); });
        connect(m_site, &QTcpSocket::bytesWritten, this, [this] { Pump(m_client, m_site); });
        connect(m_site, &QTcpSocket::readyRead, this, [this] { Pump(m_site, m_client); });
        connect(m_client, &QTcpSocket::bytesWritten, this, [this] { Pump(m_site, m_client); });
        // What the client sent with its request, the start of a body or of a tunnel's first message.
        m_site->write(m_said);
        m_said.clear();
        Pump(m_client, m_site);
        Pump(m_site, m_client);
    }

    void Pump(QTcpSocket* from, QTcpSocket* to)
    {
        const qint64 room = kBuffered - to->bytesToWrite();
        if (room <= 0 || from->bytesAvailable() <= 0)
            return;
        if (from == m_site && m_answerPending)
            return PassAnswerHead();
        to->write(from->read(room));
    }

    // The site's answer to a plain request says that the line closes after it, so that the browser sends its next
    // request on another line. Once the site has closed, all that it sent goes on at once.
    void PassAnswerHead(bool ended = false)
    {
        m_answer +=
            m_site->read(ended ? m_site->bytesAvailable() : kLongestAnswerHead + kEndOfHead.size() - m_answer.size());
        const qsizetype end = m_answer.indexOf(kEndOfHead);
        if (end < 0 && m_answer.size() <= kLongestAnswerHead && !ended)
            return;
        m_answerPending = false;
        const std::optional<Head> head = end < 0 ? std::nullopt : ReadHead(QByteArrayView(m_answer).first(end));
        if (!head) {
            m_client->write(m_answer);
        } else {
            const QByteArray firstLine = m_answer.left(m_answer.indexOf('\n')).trimmed();
            m_client->write(head->Rewritten(firstLine) + m_answer.mid(end + kEndOfHead.size()));
        }
        m_answer.clear();
        if (!ended)
            Pump(m_site, m_client);
    }

    // A side that closed closes the other once what is left of it has been written; the line goes once both have.
    void Ended()
    {
        const bool clientOpen = m_client->state() != QAbstractSocket::UnconnectedState;
        const bool siteOpen = m_site && m_site->state() != QAbstractSocket::UnconnectedState;
        if (m_site && m_splicing && clientOpen != siteOpen) {
            QTcpSocket* from = clientOpen ? m_site : m_client;
            QTcpSocket* to = clientOpen ? m_client : m_site;
            if (from == m_site && m_answerPending)
                PassAnswerHead(true);
            else
                to->write(from->readAll());
            to->disconnectFromHost();
        } else if (!clientOpen && siteOpen) {
            m_site->abort();
        }
        if (m_client->state() == QAbstractSocket::UnconnectedState &&
            (!m_site || m_site->state() == QAbstractSocket::UnconnectedState))
            deleteLater();
    }

    // Says why and closes, once it has been sent.
    void Refuse(QByteArrayView status, QByteArrayView fields = {})
    {
        StopWaiting();
        m_deadline.stop();
        if (m_site) {
            m_site->disconnect(this);
            m_site->abort();
        }
        m_client->disconnect(this);
        connect(m_client, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        m_client->write(Answer(status, fields));
        m_client->disconnectFromHost();
        if (m_client->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    }

    void StopCarrying()
    {
        if (m_carriedBy.isEmpty())
            return;
        --m_proxy.m_carriedCount;
        const auto pane = m_proxy.m_carriedLines.find(std::exchange(m_carriedBy, {}));
        std::erase(pane->second, this);
        if (pane->second.empty())
            m_proxy.m_carriedLines.erase(pane);
    }

    void StopWaiting()
    {
        if (!m_waiting)
            return;
        m_waiting = false;
        std::erase(m_proxy.m_waitingLines, this);
        m_proxy.m_waitingCount = int(m_proxy.m_waitingLines.size());
    }

    SiteProxy& m_proxy;
    QTcpSocket* m_client;
    QTcpSocket* m_site = nullptr;
    QTimer m_deadline;
    QByteArray m_said;
    QByteArray m_answer;
    bool m_waiting = true;
    QString m_carriedBy; // the pane whose connection it carries, once it does
    bool m_splicing = false;
    bool m_answerPending = false;
};

SiteProxy::SiteProxy() : SiteProxy(Limits{}) {}

SiteProxy::~SiteProxy()
{
    Stop();
}

quint16 SiteProxy::Listen()
{
    if (m_thread)
        return m_port;
    m_carriedLimit = m_limits.carried > 0 ? m_limits.carried : CarriedByDescriptors();
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName("sites proxy");
    m_server = new QTcpServer;
    m_server->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_server, &QObject::deleteLater);
    QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
        while (QTcpSocket* client = m_server->nextPendingConnection())
            Serve(client);
    });
    // Out of descriptors: the server has stopped taking clients, and takes them again once some may have closed.
    QObject::connect(m_server, &QTcpServer::acceptError, m_server,
                     [this] { QTimer::singleShot(kAcceptPause, m_server, [this] { m_server->resumeAccepting(); }); });
    m_thread->start();
    QMetaObject::invokeMethod(
        m_server,
        [this] {
            if (m_server->listen(QHostAddress::LocalHost))
                m_port = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    return m_port;
}

void SiteProxy::Stop()
{
    if (!m_thread)
        return;
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
    m_server = nullptr;
    m_port = 0;
    m_waitingLines.clear();
}

SiteProxy::Pass SiteProxy::Admit(const PageSite& site)
{
    std::array<quint32, kPasswordWords> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QByteArray password;
    for (quint32 word : words)
        password += QByteArray::number(word, 16).rightJustified(8, '0');
    QMutexLocker lock(&m_mutex);
    const QString user = QString("pane%1").arg(++m_lastPane);
    m_panes[user] = {password, site};
    m_openPanes = int(m_panes.size());
    return {user, QString::fromLatin1(password)};
}

void SiteProxy::Follow(const QString& user, const PageSite& site)
{
    QMutexLocker lock(&m_mutex);
    if (const auto pane = m_panes.find(user); pane != m_panes.end())
        pane->second.site = site;
}

void SiteProxy::Forget(const QString& user)
{
    QMutexLocker lock(&m_mutex);
    m_panes.erase(user);
    m_openPanes = int(m_panes.size());
}

int SiteProxy::CarriedShare() const
{
    return std::max(m_carriedLimit / std::max(int(m_openPanes), 1), 1);
}

bool SiteProxy::MakeRoomFor(const QString& pane)
{
    const int share = CarriedShare();
    if (const auto own = m_carriedLines.find(pane); own != m_carriedLines.end() && int(own->second.size()) >= share)
        return false;
    if (m_carriedCount < m_carriedLimit)
        return true;
    // The whole is taken, by a pane that took more than its share before another opened, or by one that has gone.
    const auto beyondShare = [&](const auto& lines) {
        QMutexLocker lock(&m_mutex);
        return int(lines.second.size()) - (m_panes.contains(lines.first) ? share : 0);
    };
    const auto furthest = std::ranges::max_element(m_carriedLines, {}, beyondShare);
    if (furthest == m_carriedLines.end() || beyondShare(*furthest) <= 0)
        return false;
    furthest->second.front()->Close();
    return true;
}

std::optional<SiteProxy::Passed> SiteProxy::PaneOf(QByteArrayView authorization) const
{
    constexpr QByteArrayView kBasic = "Basic ";
    if (!authorization.startsWith(kBasic))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(authorization.sliced(kBasic.size()).toByteArray(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype colon = decoded.decoded.indexOf(':');
    if (!decoded || colon < 0)
        return std::nullopt;
    const QString user = QString::fromLatin1(decoded.decoded.left(colon));
    QMutexLocker lock(&m_mutex);
    const auto pane = m_panes.find(user);
    if (pane == m_panes.end() || !SameSecret(pane->second.password, QByteArrayView(decoded.decoded).sliced(colon + 1)))
        return std::nullopt;
    return Passed{user, pane->second.site};
}

// On the proxy's thread, from here on.
void SiteProxy::Serve(QTcpSocket* client)
{
    new Line(*this, client);
    // A newer client closes the oldest that still waits.
    while (int(m_waitingLines.size()) > m_limits.waiting)
        m_waitingLines.front()->Evict();
}

namespace {

// As the engine reads its switches from the environment: blanks part them, and double quotes hold blanks.
QStringList EngineSwitches(const QString& flags)
{
    QStringList switches;
    QString current;
    bool quoted = false;
    bool started = false;
    for (QChar c : flags) {
        if (c == '"') {
            quoted = !quoted;
            started = true;
        } else if (c == ' ' && !quoted) {
            if (started)
                switches << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        switches << current;
    return switches;
}

QString SwitchName(const QString& flag)
{
    if (!flag.startsWith('-'))
        return {};
    const QString name = flag.mid(flag.startsWith("--") ? 2 : 1);
    return name.left(name.indexOf('='));
}

} // namespace

QByteArray GuardedEngineFlags(const QByteArray& inherited, quint16 proxyPort)
{
    // What chooses the engine's way out.
    constexpr QLatin1StringView kWaysOut[] = {
        QLatin1StringView("no-proxy-server"),
        QLatin1StringView("proxy-server"),
        QLatin1StringView("proxy-auto-detect"),
        QLatin1StringView("proxy-pac-url"),
        QLatin1StringView("proxy-bypass-list"),
        QLatin1StringView("winhttp-proxy-resolver"),
        QLatin1StringView("force-webrtc-ip-handling-policy"),
    };
    // The engine asks the panes about none of these, so they are off. A peer connection that a page's script opens
    // sends nothing by UDP (to a STUN server or a relay), which no proxy carries; its relay over TCP goes through the
    // panes' proxy, which refuses every host and port but the pane's site. WebTransport, which speaks UDP to any
    // host, is gone from pages and workers, and so are shared workers, whose web sockets the engine lets out unasked.
    const QStringList guards = {
        QString("--proxy-server=http://127.0.0.1:%1").arg(proxyPort),
        "--proxy-bypass-list=<-loopback>",
        "--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
        "--disable-blink-features=WebTransport",
        "--disable-shared-workers",
    };
    QStringList flags;
    bool arguments = false; // after a lone "--", which ends the switches
    for (const QString& flag : EngineSwitches(QString::fromLocal8Bit(inherited))) {
        arguments = arguments || flag == u"--";
        const QString name = arguments ? QString() : SwitchName(flag);
        if (std::ranges::find(kWaysOut, name) != std::end(kWaysOut) || guards.contains(flag))
            continue;
        flags << (flag.contains(' ') ? '"' + flag + '"' : flag);
    }
    // Before any lone "--", so that the engine still takes them as switches.
    const qsizetype end = flags.indexOf("--");
    for (const QString& guard : guards)
        flags.insert(end < 0 ? flags.size() : end + guards.indexOf(guard), guard);
    return flags.join(' ').toLocal8Bit();
}
