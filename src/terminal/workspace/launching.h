// Starting outside programs, and the addresses of a security's web pages.
#pragma once

#include "terminal/core/securities/records.h"

#include <QStringList>

#include <optional>

// Starts the program in its own folder. Gives its process id, and shows nothing when it fails.
std::optional<qint64> LaunchProgram(const QString& path, const QStringList& arguments = {});
// Likewise for an order program, with the arguments that its kind expects. `endpoint` is the terminal's.
std::optional<qint64> LaunchOrderProgram(const QString& path, uint32_t endpoint);

// "xxxxxx" becomes the code, and "!!" the market's "sz" or "sh".
QString ExpandStockUrl(QString address, const stock_code_record* record);
