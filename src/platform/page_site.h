// Where a web pane's pages may go. This is the one answer to "may this pane's page reach this address": the pane's
// navigation and request guards, the policy that the browser puts into each of its documents and the browser's way
// out (SiteProxy) all ask it, so that a page, its frames, its workers and its peer connections keep to one site.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

// The same host, however a URL or the engine writes it: an address in one form, a name in its lower-case ASCII form
// without the final dots, which name the same host. Empty for no host at all.
QString CanonicalHost(QString host);

// The site of a page of the net is the host of the address that the pane was told to show, on that address's port and
// on the web's own ports, 80 and 443: never another port of that machine, where other servers may listen. The site of
// a local page is its folder and the folders beneath it. A pane with neither reaches nothing.
class PageSite {
public:
    static constexpr quint16 kWebPorts[] = {80, 443};

    PageSite() = default;
    explicit PageSite(const QUrl& address);

    bool IsLocal() const { return !m_folder.isEmpty(); }
    // For a page of the net.
    const QString& Host() const { return m_host; }
    const std::vector<quint16>& Ports() const { return m_ports; }

    // An http, https, ws or wss address of the site, or for a local page a file of its folder.
    bool Reaches(const QUrl& address) const;
    // A connection to that host, as a URL or the engine writes it, and port.
    bool Reaches(const QString& host, quint16 port) const;
    // The sources of a document's content security policy that say the same: every scheme of the net at each port.
    QStringList PolicySources() const;

    bool operator==(const PageSite&) const = default;

private:
    QString m_host;
    std::vector<quint16> m_ports;
    QString m_folder;
};
