// The optional trading log, one file a day.
#pragma once

#include <QString>

// Starts a new line and appends the text. False when the file has grown past 10 MB and is left as it is.
bool AppendToLogFile(const QString& path, const QString& text);
// To today's log, while the user has it switched on.
void WriteTradeLog(const QString& text);
// "20240612 10:30:00"
QString LogTimeText();
