#include "trading/window/settings/settings_file.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "trading/session/environment.h"

using namespace std::chrono_literals;

namespace {

constexpr float kMaxPercent = 10;
constexpr float kUsualPercent = 5;
constexpr int kUsualMaxQuantity = 1000;

void WriteNumbers(Profile& file, const char* section, std::initializer_list<std::pair<const char*, int64_t>> values)
{
    for (const auto& [key, value] : values)
        file.SetInt(section, key, int(value));
}

void WriteSystemParameters(Profile& file, const trade_settings& s)
{
    WriteNumbers(file, "Other",
                 {
                     {"GPAUTOCONFIRM", s.autoConfirmCode},
                     {"LOCKTIME", s.idleLock.count()},
                     {"TIMEOUT", s.answerTimeout.count()},
                     {"HQUPDATE", s.quoteRefresh.count()},
                     {"HIDELOCK", s.lockWhenHidden},
                     {"CHECKPWD", s.checkOrderPassword},
                     {"WRITEDATA", s.writeLog},
                     {"CLEAN", s.cleanAfterOrder},
                     {"FILLPRICE", s.fillPriceOnClick},
                     {"SENDMSGTOHQ", s.linkToQuotes},
                     {"SOFTKEYBOARD", s.openSoftKeyboard},
                 });
}

void WriteOrderRules(Profile& file, const trade_settings& s)
{
    WriteNumbers(file, "TRADESET", {{"USE", s.limitOrders}, {"BUYSUM", s.maxQuantity}});
    file.SetText("TRADESET", "BUYUP", Format("%.2f", s.buyUpPercent));
    file.SetText("TRADESET", "SELLOW", Format("%.2f", s.sellLowPercent));
    WriteNumbers(file, "AUTOTRACE",
                 {{"USE", s.traceQuotes}, {"BINDEX", s.buyPriceIndex}, {"SINDEX", s.sellPriceIndex}});
    WriteNumbers(file, "AUTOFC",
                 {
                     {"GPUSE", s.stockSplitting.enabled},
                     {"HGUSE", s.repoSplitting.enabled},
                     {"ZQUSE", s.bondSplitting.enabled},
                     {"GPVOL", s.stockSplitting.baseVolume},
                     {"HGVOL", s.repoSplitting.baseVolume},
                     {"ZQVOL", s.bondSplitting.baseVolume},
                 });
}

void WriteStyle(Profile& file, const trade_settings& s)
{
    WriteNumbers(file, "Other",
                 {
                     {"GNTREESTYLE", s.treeStyle},
                     {"AUTOCHANGEGNFACE", s.followFunctionGroup},
                     {"QDJM", s.startPage},
                     {"QDTAB", s.startTab},
                 });
    file.SetText("Other", "QDJMNAME", s.startPageName);
}

} // namespace

bool SaveTradeSettings(trade_settings settings)
{
    BoundTradeTimes(settings);
    for (float* percent : {&settings.buyUpPercent, &settings.sellLowPercent})
        if (*percent < 0 || *percent > kMaxPercent)
            *percent = kUsualPercent;
    if (settings.maxQuantity < 0)
        settings.maxQuantity = kUsualMaxQuantity;

    Profile file(TradeSettingsPath());
    WriteSystemParameters(file, settings);
    WriteOrderRules(file, settings);
    WriteStyle(file, settings);
    settings.treeStyle = g_tradeSettings.treeStyle;
    g_tradeSettings = settings;
    return file.Save();
}

bool RestoreSystemDefaults()
{
    trade_settings& s = g_tradeSettings;
    for (bool* option : {&s.autoConfirmCode, &s.lockWhenHidden, &s.checkOrderPassword, &s.cleanAfterOrder,
                         &s.fillPriceOnClick, &s.linkToQuotes, &s.writeLog})
        *option = true;
    s.openSoftKeyboard = false;
    s.idleLock = g_edition == Edition::Birx ? 3min : 30min;
    s.answerTimeout = 25s;
    s.quoteRefresh = 10s;
    BoundTradeTimes(s);

    Profile file(TradeSettingsPath());
    WriteSystemParameters(file, s);
    return file.Save();
}

int ReadStoredTreeStyle()
{
    return Profile(TradeSettingsPath()).Int("Other", "GNTREESTYLE", 1);
}
