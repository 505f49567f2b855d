#include "terminal/core/caches/version_maps.h"

#include "libs/dbase/dbf_table.h"
#include "platform/files.h"
#include "platform/format.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/directories.h"

#include <QHash>

namespace {

constexpr int kCodeWidth = 6;

QString PathOf(VersionMap map)
{
    return HqCachePath(map == VersionMap::BaseInfo ? "base.map" : "gbbq.map");
}

int VersionOf(const stock_code_record& record, VersionMap map)
{
    return map == VersionMap::BaseInfo ? record.baseInfoChanges : record.capitalChanges;
}

bool HasData(VersionMap map)
{
    if (map == VersionMap::CapitalChanges)
        return !ReadCapitalChangeFile().empty();
    const auto table = DbfTable::Load(HqCachePath("base.dbf"));
    return table && table->RowCount() > 0;
}

void MarkCurrent(stock_code_record& record, VersionMap map)
{
    const auto negated = int16_t(-VersionOf(record, map));
    if (map == VersionMap::BaseInfo)
        record.baseInfoChanges = negated;
    else
        record.capitalChanges = negated;
}

} // namespace

void MarkUpToDateStockData(std::span<stock_code_record> shenzhen, std::span<stock_code_record> shanghai)
{
    // A line names no market, so a code that both have is Shenzhen's.
    QHash<QString, stock_code_record*> recordOfCode;
    for (const auto market : {shanghai, shenzhen}) {
        for (auto record = market.rbegin(); record != market.rend(); ++record)
            recordOfCode[record->Code()] = &*record;
    }
    for (const VersionMap map : {VersionMap::CapitalChanges, VersionMap::BaseInfo}) {
        // For good, or it would vouch for a file that the next login has only begun to fill.
        if (!HasData(map))
            RemoveFile(PathOf(map));
        for (const QString& line : ReadLines(PathOf(map))) {
            if (line.size() <= kCodeWidth)
                continue;
            stock_code_record* record = recordOfCode.value(line.first(kCodeWidth).trimmed());
            if (record && VersionOf(*record, map) == ParseInt(line.sliced(kCodeWidth)))
                MarkCurrent(*record, map);
        }
    }
}

bool WriteVersionMap(VersionMap map, std::span<const stock_code_record> shenzhen,
                     std::span<const stock_code_record> shanghai)
{
    QStringList lines;
    for (const auto market : {shenzhen, shanghai}) {
        for (const stock_code_record& record : market) {
            if (const int version = VersionOf(record, map))
                lines << Format("%-6s%-6d", record.code, std::abs(version));
        }
    }
    return SaveLines(PathOf(map), lines);
}
