// The kinds of unit, and the table from which every host makes them. A new unit is one class and one row.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <optional>

class CUnit;
class CUnitTable;

enum class UnitType {
    ZST_UNIT = 0,
    FXT_UNIT = 1,
    HQ_UNIT = 2,
    TICK_UNIT = 3,
    FJB_UNIT = 4,
    FSB_UNIT = 5,
    CDP_UNIT = 6,
    MMP_UNIT = 7,
    HQGRID_UNIT = 8,
    CB_UNIT = 9,
    HISK_UNIT = 10,
    BIGVOL_UNIT = 11,
    KLIST_UNIT = 12,
    ZHSORT_UNIT = 13,
    RADAR_UNIT = 15,
    LOWHQ_UNIT = 16,
    BTURN_UNIT = 20,
    STURN_UNIT = 21,
    RMWARN_UNIT = 22,
    HQ10_UNIT = 30,
    TICK2_UNIT = 31,
    QUEUE_UNIT = 32,
    SCANCEL_UNIT = 33,
    TCANCEL_UNIT = 34,
    WTRANK_UNIT = 35,
    HYCJ_UNIT = 36,
};

// A type that has only one style has 0. The intraday chart has further styles of its own, 1, 2 and 4 to 7.
enum UnitStyle : int {
    ZST_BIG = 0,
    ZST_MULTI = 3,
    FXT_BIG = 100,
    FXT_MULTI = 101,
    TICK_BIG = 300,
    TICK_SMALL = 301,
    FJB_BIG = 400,
    FJB_SMALL = 401,
    FSB_BIG = 500,
    FSB_SMALL = 501,
    MMP_BIG = 700,
    MMP_SMALL = 701,
};

enum class UnitHostKind { Combination, CustomLayout, HistoryDay, QuoteList };

struct new_unit_info {
    CUnitTable* table; // the host's
    int slot;
    UnitType type;
    int style;
};

struct UnitClass {
    QString caption; // in a custom layout's choice of units; empty keeps it out
    int layoutStyle; // the style that it has there
    std::function<CUnit*(const new_unit_info&)> create;
};

inline std::map<UnitType, UnitClass> g_unitTypes;

template <typename Unit>
void RegisterUnitType(UnitType type, const QString& caption, int layoutStyle = 0)
{
    g_unitTypes[type] = {caption, layoutStyle, [](const new_unit_info& info) { return new Unit(info); }};
}

// As layout files spell it.
QString UnitTypeName(UnitType type);
std::optional<UnitType> UnitTypeByName(const QString& name);
