// What belongs to the desktop user and not to an installation: remembered values, and secrets.
#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// Keys are "Group/Name".
QVariant UserValue(const QString& key, const QVariant& fallback = {});
// An invalid value removes the key, or a whole group.
void SetUserValue(const QString& key, const QVariant& value);

// AES-256-GCM under a key file that only this user can read. Nothing when that file cannot be made.
std::optional<QByteArray> ProtectData(QByteArrayView secret);
// Nothing when the bytes were changed, or were protected by another user.
std::optional<QByteArray> UnprotectData(QByteArrayView sealed);

// From the system's random source.
QByteArray RandomBytes(qsizetype count);
// Overwrites a secret before its memory is freed. It reaches this array only, not copies made earlier.
void Wipe(QByteArray& secret);

// The six bytes of the first network adapter's address; empty when there is none.
QByteArray AdapterAddress();
