#include "platform/endpoint.h"

#include "platform/bytes.h"
#include "platform/format.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRandomGenerator>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One packet a connection: its kind, then its fields, ended by the sender's closing.
enum class PacketKind : uint8_t { Message, CopyData };

constexpr int kSendTimeoutMs = 500;

// A private directory, or false when it is not this user's alone.
bool MakePrivateDirectory(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    mkdir(native, S_IRWXU);
    struct stat status {};
    return lstat(native, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Messages reach the programs of one desktop, as window messages do: a user's second display is another one.
QString DesktopName()
{
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"));
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-')
            c = u'_';
    return name.isEmpty() ? QStringLiteral("none") : name;
}

// Empty when it is not this user's alone.
QString RuntimeDirectory()
{
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath());
    const QString user = Format("%s/kqv-%u", base, getuid());
    const QString desktop = user + u'/' + DesktopName();
    return MakePrivateDirectory(user) && MakePrivateDirectory(desktop) ? desktop : QString();
}

QString SocketPath(uint32_t id)
{
    const QString directory = RuntimeDirectory();
    return directory.isEmpty() ? QString() : Format("%s/%08x.end", directory, id);
}

// 0 for another user's process.
qint64 PeerProcess(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool known = getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    return known && peer.uid == getuid() ? peer.pid : 0;
}

bool SendPacket(const QString& path, const QByteArray& packet)
{
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (socket.error() == QLocalSocket::ConnectionRefusedError)
        QFile::remove(path); // left by a process that crashed
    return socket.state() == QLocalSocket::ConnectedState && socket.write(packet) == packet.size() &&
           socket.waitForBytesWritten(kSendTimeoutMs);
}

QByteArray MessagePacket(const QString& name, qint64 wParam, qint64 lParam)
{
    return ByteWriter().Write(PacketKind::Message).Write(wParam).Write(lParam).Bytes(name.toUtf8()).Take();
}

} // namespace

Endpoint::Endpoint(QObject* parent) : QObject(parent)
{
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const uint32_t id = QRandomGenerator::system()->bounded(1, std::numeric_limits<int>::max());
    if (server->listen(SocketPath(id)))
        m_id = id;
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection())
            Accept(socket);
    });
}

void Endpoint::Accept(QLocalSocket* socket)
{
    const qint64 sender = PeerProcess(*socket);
    socket->setReadBufferSize(2 * kMaxDataSize);
    // Queued, so that a handler may destroy this endpoint or open a dialog.
    connect(
        socket, &QLocalSocket::disconnected, this,
        [this, socket, sender] {
            const QByteArray packet = socket->isOpen() ? socket->readAll() : QByteArray();
            socket->deleteLater();
            if (sender != 0)
                Deliver(packet, sender);
        },
        Qt::QueuedConnection);
}

void Endpoint::Deliver(const QByteArray& packet, qint64 senderProcess)
{
    ByteReader reader(packet);
    if (reader.Read<PacketKind>() == PacketKind::CopyData) {
        const uint32_t tag = reader.U32();
        if (!reader.Overran())
            emit CopyDataReceived(tag, reader.Rest().toByteArray(), senderProcess);
        return;
    }
    const auto wParam = reader.Read<qint64>();
    const auto lParam = reader.Read<qint64>();
    if (!reader.Overran())
        emit MessageReceived(QString::fromUtf8(reader.Rest()), wParam, lParam, senderProcess);
}

void Endpoint::Broadcast(const QString& name, qint64 wParam, qint64 lParam)
{
    if (const QString directory = RuntimeDirectory(); !directory.isEmpty())
        for (const QFileInfo& socket : QDir(directory).entryInfoList({"*.end"}, QDir::System))
            SendPacket(socket.filePath(), MessagePacket(name, wParam, lParam));
}

bool Endpoint::Post(uint32_t id, const QString& name, qint64 wParam, qint64 lParam)
{
    return SendPacket(SocketPath(id), MessagePacket(name, wParam, lParam));
}

bool Endpoint::SendCopyData(uint32_t id, uint32_t tag, const QByteArray& data)
{
    return data.size() <= kMaxDataSize &&
           SendPacket(SocketPath(id), ByteWriter().Write(PacketKind::CopyData).U32(tag).Bytes(data).Take());
}

InstanceLock::InstanceLock(const QString& name)
{
    const QString digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString directory = RuntimeDirectory();
    m_file = std::make_unique<QLockFile>(Format("%s/%s.lock", directory, digest));
    m_file->setStaleLockTime(0);
    // A lock that cannot be made at all is no reason to refuse to start.
    m_first = directory.isEmpty() || m_file->tryLock() || m_file->error() != QLockFile::LockFailedError;
}

InstanceLock::~InstanceLock() = default;
