// The files that a quote server hands out by name: block.dat, zhb.zip, vora.zip, ggdata.zip, needad.dat and the
// information harbour's texts. Each is made when it is first asked for.
#pragma once

#include "practice/market/market.h"
#include "practice/quote/quote_settings.h"

#include <QHash>

namespace practice {

class ServerFiles {
public:
    ServerFiles(const Market& market, const QuoteSettings& settings) : m_market(market), m_settings(settings) {}

    // Empty when there is no such file. Names are matched in any case.
    QByteArray Get(const QString& name) const;
    // Adds or replaces a file; no bytes withdraw it. A "hostbak.ini" makes the server announce backup hosts.
    void Set(const QString& name, const QByteArray& bytes) { m_files[name.toLower()] = bytes; }

private:
    const Market& m_market;
    const QuoteSettings& m_settings;
    mutable QHash<QString, QByteArray> m_files;
};

} // namespace practice
