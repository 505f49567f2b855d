// What the function trees offer. It follows from the first account, its dictionary, the centre's switches, the edition
// and the page table.
#pragma once

#include "trading/pages/page_ids.h"

#include <QString>

#include <vector>

// The numbers stand in the setting QDTAB.
enum class FolderId { Stocks = 1011, Funds = 1012, Services = 1013, Futures = 1017, Credit = 1018, Wealth = 1020 };

enum class TreeIcon {
    Buy,
    Sell,
    Cancel,
    Cover,
    Return,
    Swap,
    Parked,
    Condition,
    Warning,
    Money,
    Query,
    Business,
    Password,
    Holders,
    Security,
    Web,
    QueryGroup,
    Group,
};

struct function_item {
    QString text;
    PageId page = PageId::None; // None for a group
    TreeIcon icon = TreeIcon::Business;
    std::vector<function_item> children;
};

struct function_folder {
    FolderId id{};
    QString name;
    std::vector<function_item> items;
};

// The stock folder comes first. Items without a page are left out, and so are the groups and other folders that
// this leaves empty.
std::vector<function_folder> BuildFolders();

struct function_entry {
    FolderId folder{};
    QString folderName;
    QString text;
    PageId page{};
};

// Every item but the groups, in the order of the trees.
std::vector<function_entry> ListFunctions(const std::vector<function_folder>& folders);
