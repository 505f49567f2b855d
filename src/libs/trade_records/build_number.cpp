#include "libs/trade_records/build_number.h"

#include <QDateTime>
#include <QLocale>

QString MakeBuildNo(const QString& date, const QString& time)
{
    const QDate day = QLocale::c().toDate(date.simplified(), "MMM d yyyy");
    const QTime moment = QTime::fromString(time, Qt::ISODate);
    return day.isValid() && moment.isValid() ? day.toString("yyyyMMdd") + moment.toString(".HHmm") : QString();
}
