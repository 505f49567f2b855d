// A selection plug-in that describes itself carelessly, with texts that fill their fields, too many parameters and
// a range upside down, and that has no calculation.

#include "libs/formula/selection_plugin.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) void GetCopyRightInfo(plugin_info* info)
{
    std::memset(info, 'A', sizeof *info);
    info->paramCount = 9;
    info->params[0].minimum = 50;
    info->params[0].maximum = 10;
    info->params[0].defaultValue = 99;
}

extern "C" __attribute__((visibility("default"))) void RegisterDataInterface(CalcDataCallback) {}
