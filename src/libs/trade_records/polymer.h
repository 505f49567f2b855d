// A container of numbered items, as the login answers carry them and the account's cache files keep them.
#pragma once

#include <QByteArray>

#include <map>
#include <optional>

class CPolymer {
public:
    // No bytes make an empty container; damaged ones make nothing.
    static std::optional<CPolymer> Create(QByteArrayView data);

    bool IsEmpty() const { return m_items.empty(); }
    // An item without bytes does not exist.
    bool Has(int item) const { return m_items.contains(item); }
    QByteArray GetData(int item) const;
    CPolymer& SetData(int item, const QByteArray& data);

    // No bytes for an empty container.
    QByteArray Encode() const;

private:
    std::map<int, QByteArray> m_items;
};
