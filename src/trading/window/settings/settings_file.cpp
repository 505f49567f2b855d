#include "trading/window/settings/settings_file.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "trading/session/environment.h"

using namespace std::chrono_literals;

namespace {

constexpr float kMaxPercent = 10;
constexpr float kUsualPercent = 5;
constexpr int kUsualMaxQuantity = 1000;

struct setting_entry {
    const char* section;
    const char* key;
    QString value;
};
using setting_entries = std::vector<setting_entry>;

void AddNumbers(setting_entries& entries, const char* section,
                std::initializer_list<std::pair<const char*, int64_t>> values)
{
    for (const auto& [key, value] : values)
        entries.push_back({section, key, QString::number(int(value))});
}

void AddSystemParameters(setting_entries& entries, const trade_settings& s)
{
    AddNumbers(entries, "Other",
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

setting_entries EntriesOf(const trade_settings& s)
{
    setting_entries entries;
    AddSystemParameters(entries, s);
    AddNumbers(entries, "TRADESET", {{"USE", s.limitOrders}, {"BUYSUM", s.maxQuantity}});
    entries.push_back({"TRADESET", "BUYUP", Format("%.2f", s.buyUpPercent)});
    entries.push_back({"TRADESET", "SELLOW", Format("%.2f", s.sellLowPercent)});
    AddNumbers(entries, "AUTOTRACE",
               {{"USE", s.traceQuotes}, {"BINDEX", s.buyPriceIndex}, {"SINDEX", s.sellPriceIndex}});
    AddNumbers(entries, "AUTOFC",
               {
                   {"GPUSE", s.stockSplitting.enabled},
                   {"HGUSE", s.repoSplitting.enabled},
                   {"ZQUSE", s.bondSplitting.enabled},
                   {"GPVOL", s.stockSplitting.baseVolume},
                   {"HGVOL", s.repoSplitting.baseVolume},
                   {"ZQVOL", s.bondSplitting.baseVolume},
               });
    AddNumbers(entries, "Other",
               {
                   {"GNTREESTYLE", s.treeStyle},
                   {"AUTOCHANGEGNFACE", s.followFunctionGroup},
                   {"QDJM", s.startPage},
                   {"QDTAB", s.startTab},
               });
    entries.push_back({"Other", "QDJMNAME", s.startPageName});
    return entries;
}

// Only what differs between the two, so that what another program wrote to the other keys stays.
bool SaveChanges(const setting_entries& shown, const setting_entries& chosen)
{
    Profile file = TradeSettingsFile();
    for (size_t i = 0; i < chosen.size(); ++i)
        if (chosen[i].value != shown[i].value)
            file.SetText(chosen[i].section, chosen[i].key, chosen[i].value);
    return SaveTradeSettingsFile(std::move(file));
}

// What is in effect afterwards: the file's values, or when it could not be written, the chosen ones all the same.
void PutIntoEffect(const trade_settings& chosen, bool saved)
{
    const int treeStyle = g_tradeSettings.treeStyle;
    if (saved)
        ReloadUserTradeSettings(TradeSettingsFile());
    else
        g_tradeSettings = chosen;
    g_tradeSettings.treeStyle = treeStyle;
}

} // namespace

trade_settings StoredTradeSettings()
{
    ReloadUserTradeSettings(TradeSettingsFile());
    trade_settings shown = g_tradeSettings;
    shown.treeStyle = ReadStoredTreeStyle();
    return shown;
}

bool SaveTradeSettings(const trade_settings& shown, trade_settings chosen)
{
    BoundTradeTimes(chosen);
    for (float* percent : {&chosen.buyUpPercent, &chosen.sellLowPercent})
        if (*percent < 0 || *percent > kMaxPercent)
            *percent = kUsualPercent;
    if (chosen.maxQuantity < 0)
        chosen.maxQuantity = kUsualMaxQuantity;

    const bool saved = SaveChanges(EntriesOf(shown), EntriesOf(chosen));
    PutIntoEffect(chosen, saved);
    return saved;
}

bool RestoreSystemDefaults(trade_settings& shown)
{
    const auto putDefaults = [](trade_settings& s) {
        for (bool* option : {&s.autoConfirmCode, &s.lockWhenHidden, &s.checkOrderPassword, &s.cleanAfterOrder,
                             &s.fillPriceOnClick, &s.linkToQuotes, &s.writeLog})
            *option = true;
        s.openSoftKeyboard = false;
        s.idleLock = g_edition == Edition::Birx ? 3min : 30min;
        s.answerTimeout = 25s;
        s.quoteRefresh = 10s;
        BoundTradeTimes(s);
    };
    putDefaults(g_tradeSettings);

    setting_entries entries;
    AddSystemParameters(entries, g_tradeSettings);
    Profile file = TradeSettingsFile();
    for (const setting_entry& entry : entries)
        file.SetText(entry.section, entry.key, entry.value);
    if (!SaveTradeSettingsFile(std::move(file)))
        return false;
    putDefaults(shown);
    return true;
}

int ReadStoredTreeStyle()
{
    return TradeSettingsFile().Int("Other", "GNTREESTYLE", 1);
}
