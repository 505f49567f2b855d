// Messages between the processes of one user: the terminal, the trading shell and their like.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QLocalSocket;
class QLockFile;

// An address for such messages, with a 32-bit id that can travel on a command line. Other users cannot reach it.
class Endpoint : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxDataSize = 32 * 1024;

    explicit Endpoint(QObject* parent = nullptr);

    // 0 when the endpoint could not be opened.
    uint32_t Id() const { return m_id; }

    // To every endpoint, those of this process included. Messages arrive from the receiver's event loop.
    static void Broadcast(const QString& name, qint64 wParam = 0, qint64 lParam = 0);
    // False when there is no such endpoint. Neither waits for the receiver.
    static bool Post(uint32_t id, const QString& name, qint64 wParam = 0, qint64 lParam = 0);
    static bool SendCopyData(uint32_t id, uint32_t tag, const QByteArray& data);

signals:
    // The sender's process id comes from the kernel, not from the sender.
    void MessageReceived(const QString& name, qint64 wParam, qint64 lParam, qint64 senderProcess);
    void CopyDataReceived(uint32_t tag, const QByteArray& data, qint64 senderProcess);

private:
    void Accept(QLocalSocket* socket);
    void Deliver(const QByteArray& packet, qint64 senderProcess);

    uint32_t m_id = 0;
};

// Held for as long as it lives by the first process that asks for the name. A crashed holder's lock is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& name);
    ~InstanceLock();

    bool IsFirst() const { return m_first; }

private:
    std::unique_ptr<QLockFile> m_file;
    bool m_first;
};
