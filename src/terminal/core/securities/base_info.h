// Base information and concept sectors, from the files that the login fetches.
#pragma once

#include "terminal/core/securities/records.h"

#include <QStringList>

#include <span>

QString BaseTablePath();

// Copies hq_cache/base.dbf into the records of g_stockTable. Without the file it tells the user and changes nothing.
void LoadBaseInfo();
// Writes the records whose base information is new into that file, which is started anew when it cannot be read.
bool UpdateBaseTable(std::span<const stock_code_record> shenzhen, std::span<const stock_code_record> shanghai);

// The name of region or industry number n stands at n - 1.
const QStringList& RegionNames();
const QStringList& IndustryNames();

struct ConceptSector {
    QString name;
    StockList members; // as stored. ListSpecialSectorStocks also knows the sectors that follow a rule
};
inline std::vector<ConceptSector> g_conceptSectors;

// From hq_cache/block.dat; none when it is missing or damaged.
void LoadConceptSectors();
