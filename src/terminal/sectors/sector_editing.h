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

// Each tells the user why it fails.
std::optional<BlockId> CreateSector(const SectorNames& names, NameCheck check);
bool RenameSector(BlockId block, const SectorNames& names, NameCheck check);
bool DeleteSector(BlockId block);

// After the members of a sector changed: the list that shows it reads it again.
void AnnounceSectorContents();
