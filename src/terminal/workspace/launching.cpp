#include "terminal/workspace/launching.h"

#include "platform/desktop.h"
#include "platform/format.h"

#include <QUrl>

std::optional<qint64> LaunchProgram(const QString& path, const QStringList& arguments)
{
    return StartProgram(path, arguments);
}

std::optional<qint64> LaunchOrderProgram(const QString& path, uint32_t endpoint)
{
    if (path.contains("ordex", Qt::CaseInsensitive))
        return LaunchProgram(path, {"onlyone"});
    if (path.contains("pindal", Qt::CaseInsensitive))
        return LaunchProgram(path, {Format("%X", endpoint)});
    return LaunchProgram(path);
}

QString ExpandStockUrl(QString address, const stock_code_record* record)
{
    if (!record)
        return address;
    address.replace("xxxxxx", QUrl::toPercentEncoding(record->Code()));
    if (IsMainMarket(record->market))
        address.replace("!!", GetMarketPrefix(record->market));
    return address;
}
