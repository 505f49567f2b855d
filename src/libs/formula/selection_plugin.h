// The interface of a selection plug-in: a library in the installation's plugin folder that decides, security by
// security, whether to select it. It describes itself in a plugin_info, receives the host's data service, and reads
// a security's bars through it. All four functions are plain C.
#pragma once

#include "libs/formula/calc_data.h"

#include <cstdint>

constexpr int kPluginMaxParams = 4;
// What a plug-in is asked to look at when it gets all local data.
constexpr int16_t kPluginBarCount = 2000;

struct [[gnu::packed]] plugin_param {
    char name[14]; // the label, GBK
    int32_t minimum;
    int32_t maximum;
    int32_t defaultValue;
    uint8_t unused[4];
};
static_assert(sizeof(plugin_param) == 30);

// Each text is GBK and ends with a NUL within its field.
struct [[gnu::packed]] plugin_info {
    char name[80];
    char designer[30];
    char object[130]; // what the plug-in selects
    char note[300];
    int16_t paramCount; // 0 to kPluginMaxParams
    plugin_param params[kPluginMaxParams];
};
static_assert(sizeof(plugin_info) == 662);

extern "C" {
// Fills the record.
using PluginGetCopyRightInfo = void(plugin_info* info);
// The host's data service, before each run.
using PluginRegisterDataInterface = void(CalcDataCallback service);
// `record` is the security's 250-byte record, which begins with its code. `params` holds four values, the unused
// ones 0. `period` is a KLINE_PERIOD. Non-zero selects the security.
using PluginInputInfoThenCalc1 = int32_t(const void* record, int16_t market, const int32_t* params, int16_t period,
                                         int16_t count, uint8_t adjust, uint32_t reserved);
// The same over the bars from one date to another.
using PluginInputInfoThenCalc2 = int32_t(const void* record, int16_t market, const int32_t* params, int16_t period,
                                         tag_NTime start, tag_NTime end, uint8_t adjust, uint32_t reserved);
}
