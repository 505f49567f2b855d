// The user's sectors, as block.cfg lists them. Their members are in blocknew/<short name>.blk.
#pragma once

#include "platform/gbk.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct block_cfg_entry {
    int32_t reserved = 0;
    GbkText<10> name;
    GbkText<5> shortName;
};
#pragma pack(pop)
static_assert(sizeof(block_cfg_entry) == 19);

constexpr int kMaxUserBlocks = 100;
constexpr int kMaxBlockNameLength = 8; // GBK bytes

inline std::vector<block_cfg_entry> g_userBlocks;

void LoadBlockList();
// Tells the user when it fails.
bool SaveBlockList();
