// The selection plug-in of the default installation: a security whose last close rises above the highest close of
// the days before it, if asked on a volume well above their average.

#include "libs/formula/selection_plugin.h"
#include "platform/gbk.h"

#include <algorithm>
#include <vector>

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

enum Param { kDays, kVolumeTenths };

CalcDataCallback g_service = nullptr;

template <size_t N>
void SetText(char (&field)[N], const char16_t* text)
{
    FillGbkField(field, N, QStringView(text), N - 1);
}

void SetParam(plugin_param& param, const char16_t* name, int minimum, int maximum, int defaultValue)
{
    SetText(param.name, name);
    param.minimum = minimum;
    param.maximum = maximum;
    param.defaultValue = defaultValue;
}

// The code is the record's first field.
const char* CodeOf(const void* record)
{
    return static_cast<const char*>(record);
}

bool IsBreakout(const std::vector<calc_bar>& bars, const int32_t* params)
{
    const int days = std::max(params[kDays], 1);
    if (int(bars.size()) <= days)
        return false;
    const calc_bar& last = bars.back();
    float highest = 0;
    double volume = 0;
    for (auto bar = bars.end() - 1 - days; bar != bars.end() - 1; ++bar) {
        highest = std::max(highest, bar->close);
        volume += bar->volume;
    }
    return last.close > highest && double(last.volume) * 10 >= volume / days * params[kVolumeTenths];
}

std::vector<calc_bar> FetchBars(const void* record, int16_t market, int16_t period, int16_t count, tag_NTime start,
                                tag_NTime end, uint8_t adjust)
{
    if (!g_service || !record)
        return {};
    if (count < 0)
        count = int16_t(std::clamp(g_service(CodeOf(record), market, period, nullptr, CALC_ASK_SIZE, {}, {}, 0, 0), 0,
                                   int(INT16_MAX)));
    std::vector<calc_bar> bars(size_t(std::max<int16_t>(count, 0)));
    if (bars.empty())
        return bars;
    const int32_t read = g_service(CodeOf(record), market, period, bars.data(), count, start, end, adjust, 0);
    bars.resize(size_t(std::clamp<int32_t>(read, 0, count)));
    return bars;
}

} // namespace

PLUGIN_EXPORT void GetCopyRightInfo(plugin_info* info)
{
    *info = {};
    SetText(info->name, u"创新高突破");
    SetText(info->designer, u"系统");
    SetText(info->object, u"收盘价创近期新高的股票,可要求放量");
    SetText(info->note,
            u"选出最后一根K线的收盘价高于此前若干根K线的最高收盘价、成交量又达到其平均量一定倍数的股票。"
            u"放量倍数以十分之一为单位:15 表示 1.5 倍,0 表示不看成交量。盘中当天的成交量尚未齐全,宜在收盘后要求放量。");
    info->paramCount = 2;
    SetParam(info->params[kDays], u"新高天数", 5, 250, 20);
    SetParam(info->params[kVolumeTenths], u"放量倍数x10", 0, 50, 0);
}

PLUGIN_EXPORT void RegisterDataInterface(CalcDataCallback service)
{
    g_service = service;
}

PLUGIN_EXPORT int32_t InputInfoThenCalc1(const void* record, int16_t market, const int32_t* params, int16_t period,
                                         int16_t count, uint8_t adjust, uint32_t)
{
    return IsBreakout(FetchBars(record, market, period, count, {}, {}, adjust), params);
}

PLUGIN_EXPORT int32_t InputInfoThenCalc2(const void* record, int16_t market, const int32_t* params, int16_t period,
                                         tag_NTime start, tag_NTime end, uint8_t adjust, uint32_t)
{
    return IsBreakout(FetchBars(record, market, period, CALC_ASK_SIZE, start, end, adjust), params);
}
