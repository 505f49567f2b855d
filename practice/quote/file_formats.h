// Writers of the containers that clients only ever read.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace practice {

struct PackedFile {
    QString name; // goes in as it is, so that a test can make a hostile package
    QByteArray bytes;
};
QByteArray MakeZip(const std::vector<PackedFile>& files);

// A tree-structured key file of one key with its data, and one value beneath it.
QByteArray MakeKeyFile(const QString& key, const QByteArray& keyData, const QString& value,
                       const QByteArray& valueData);

// The chained TEA of the stock-group files, for less than a megabyte.
QByteArray EncipherFile(const QByteArray& plain, QByteArrayView key);

} // namespace practice
