#include "terminal/units/unit_types.h"

namespace {

using enum UnitType;

const std::map<UnitType, QString> kTypeNames = {
    {ZST_UNIT, "ZST_UNIT"},       {FXT_UNIT, "FXT_UNIT"},         {HQ_UNIT, "HQ_UNIT"},
    {TICK_UNIT, "TICK_UNIT"},     {FJB_UNIT, "FJB_UNIT"},         {FSB_UNIT, "FSB_UNIT"},
    {CDP_UNIT, "CDP_UNIT"},       {MMP_UNIT, "MMP_UNIT"},         {HQGRID_UNIT, "HQGRID_UNIT"},
    {CB_UNIT, "CB_UNIT"},         {HISK_UNIT, "HISK_UNIT"},       {BIGVOL_UNIT, "BIGVOL_UNIT"},
    {KLIST_UNIT, "KLIST_UNIT"},   {ZHSORT_UNIT, "ZHSORT_UNIT"},   {RADAR_UNIT, "RADAR_UNIT"},
    {LOWHQ_UNIT, "LOWHQ_UNIT"},   {BTURN_UNIT, "BTURN_UNIT"},     {STURN_UNIT, "STURN_UNIT"},
    {RMWARN_UNIT, "RMWARN_UNIT"}, {HQ10_UNIT, "HQ10_UNIT"},       {TICK2_UNIT, "TICK2_UNIT"},
    {QUEUE_UNIT, "QUEUE_UNIT"},   {SCANCEL_UNIT, "SCANCEL_UNIT"}, {TCANCEL_UNIT, "TCANCEL_UNIT"},
    {WTRANK_UNIT, "WTRANK_UNIT"}, {HYCJ_UNIT, "HYCJ_UNIT"},
};

} // namespace

QString UnitTypeName(UnitType type)
{
    return kTypeNames.at(type);
}

std::optional<UnitType> UnitTypeByName(const QString& name)
{
    for (const auto& [type, typeName] : kTypeNames)
        if (name.compare(typeName, Qt::CaseInsensitive) == 0)
            return type;
    return std::nullopt;
}
