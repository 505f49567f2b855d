// The build text that the trading library reports to its host.
#pragma once

#include <QString>

// From the compiler's forms, "Jun 21 2007" and "11:35:10", makes "20070621.1135". Empty when they are no date and time.
QString MakeBuildNo(const QString& date, const QString& time);
