// Making, renaming and deleting user sectors. Each change is on disk, and known to tabs and trees, when it returns.
#pragma once

#include "terminal/core/sectors/block_files.h"

#include <QStringList>

struct SectorNames {
    QString name;
    QString shortName; // the title of its file, and what is typed to find it
};

// By BlockId::Number.
QStringList SectorCaptions();
SectorNames NamesOfSector(BlockId block);

// Whether the names of regions, industries and concepts count as taken.
enum class NameCheck { OwnSectors, AllSectors };

// Why a sector cannot take the name or the short name, for the user; empty when it can. A name must fit its field of
// block.cfg, and a short name must make a file that the listings show: one that begins with "." would be hidden.
// A sector that already has such a short name keeps it until it is renamed.
QString NameProblem(const QString& name);
QString ShortNameProblem(const QString& shortName);

// Each tells the user why it fails, naming the sector.
std::optional<BlockId> CreateSector(const SectorNames& names, NameCheck check);
bool RenameSector(BlockId block, const SectorNames& names, NameCheck check);
bool DeleteSector(BlockId block);

// After the members of a sector changed: the list that shows it reads it again.
void AnnounceSectorContents();
