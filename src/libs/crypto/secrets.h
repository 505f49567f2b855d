// Making secrets and getting rid of them.
#pragma once

#include <QByteArray>

#include <span>

// From the system's random source.
QByteArray RandomBytes(qsizetype count);

// Overwrite with zeros in a way that the optimiser cannot drop.
void Wipe(std::span<char> bytes);
// Leaves the array empty. Bytes that another array still shares are that one's to wipe.
void Wipe(QByteArray& bytes);
