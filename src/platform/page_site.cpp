#include "platform/page_site.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QHostAddress>

#include <algorithm>

namespace {

bool IsNetScheme(const QString& scheme)
{
    return scheme == u"http" || scheme == u"https" || scheme == u"ws" || scheme == u"wss";
}

} // namespace

QString CanonicalHost(QString host)
{
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    if (QHostAddress address; address.setAddress(host))
        return address.toString();
    while (host.endsWith('.'))
        host.chop(1);
    return QString::fromLatin1(QUrl::toAce(host)).toLower();
}

PageSite::PageSite(const QUrl& address)
{
    if (address.isLocalFile()) {
        m_folder = QFileInfo(address.toLocalFile()).path();
        return;
    }
    const QString scheme = address.scheme().toLower();
    if (!IsNetScheme(scheme))
        return;
    m_host = CanonicalHost(address.host());
    if (m_host.isEmpty())
        return;
    const bool secure = scheme == u"https" || scheme == u"wss";
    m_ports.push_back(quint16(address.port(secure ? 443 : 80)));
    for (quint16 port : kWebPorts)
        if (std::ranges::find(m_ports, port) == m_ports.end())
            m_ports.push_back(port);
}

bool PageSite::Reaches(const QUrl& address) const
{
    if (IsLocal())
        return address.isLocalFile() && IsInFolder(address.toLocalFile(), m_folder);
    const QString scheme = address.scheme().toLower();
    if (!IsNetScheme(scheme))
        return false;
    const bool secure = scheme == u"https" || scheme == u"wss";
    return Reaches(address.host(), quint16(address.port(secure ? 443 : 80)));
}

bool PageSite::Reaches(const QString& host, quint16 port) const
{
    return !m_host.isEmpty() && std::ranges::find(m_ports, port) != m_ports.end() && CanonicalHost(host) == m_host;
}

QStringList PageSite::PolicySources() const
{
    QStringList sources;
    if (m_host.isEmpty())
        return sources;
    const QString host = QHostAddress(m_host).protocol() == QAbstractSocket::IPv6Protocol ? '[' + m_host + ']' : m_host;
    for (quint16 port : m_ports)
        for (const char* scheme : {"http", "https", "ws", "wss"})
            sources << QString("%1://%2:%3").arg(scheme, host).arg(port);
    return sources;
}
