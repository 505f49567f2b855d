#include "platform/profile.h"
#include "support/environment.h"
#include "support/prompt_script.h"
#include "support/trading/trading_fixture.h"
#include "support/ui.h"
#include "trading/session/environment.h"
#include "trading/window/settings/settings_file.h"
#include "trading/window/settings/trade_settings_dlg.h"

#include <QFileInfo>

using namespace std::chrono_literals;

namespace {

using SettingsFile = TradingFixture;

// The terminal and the shell each open their settings dialog on one installation; each keeps what the other saved.
TEST_F(SettingsFile, TwoProgramsKeepEachOthersChanges)
{
    SetIni(TradeSettingsPath(), "Other", "CHECKPWD", "1");
    SetIni(TradeSettingsPath(), "Other", "LOCKTIME", "5");
    const trade_settings terminalShown = StoredTradeSettings();
    const trade_settings shellShown = StoredTradeSettings();
    ASSERT_TRUE(terminalShown.checkOrderPassword);

    // The shell's confirmation dialog turns the check off, as its 下次不再提示 does.
    trade_settings shellChosen = shellShown;
    shellChosen.checkOrderPassword = false;
    ASSERT_TRUE(SaveTradeSettings(shellShown, shellChosen));

    // The terminal's page, opened before, still shows the check; its user changes the idle time alone.
    trade_settings terminalChosen = terminalShown;
    terminalChosen.idleLock = 9min;
    ASSERT_TRUE(SaveTradeSettings(terminalShown, terminalChosen));

    const Profile file(TradeSettingsPath());
    EXPECT_EQ(file.Int("Other", "CHECKPWD"), 0);
    EXPECT_EQ(file.Int("Other", "LOCKTIME"), 9);
    // What is in effect is the file's, the other program's change too.
    EXPECT_FALSE(g_tradeSettings.checkOrderPassword);
    EXPECT_EQ(g_tradeSettings.idleLock, 9min);

    // A page that opens now shows both.
    const trade_settings reopened = StoredTradeSettings();
    EXPECT_FALSE(reopened.checkOrderPassword);
    EXPECT_EQ(reopened.idleLock, 9min);
}

// A key that the page showed and the user left is not written: what the file holds stays, out of range or not.
TEST_F(SettingsFile, OnlyWhatTheUserChangedIsWritten)
{
    SetIni(TradeSettingsPath(), "Other", "LOCKTIME", "1");
    SetIni(TradeSettingsPath(), "TRADESET", "BUYUP", "3.5");
    const Profile before(TradeSettingsPath());
    const trade_settings shown = StoredTradeSettings();
    EXPECT_EQ(shown.idleLock, 3min);
    trade_settings chosen = shown;
    chosen.maxQuantity = 500;
    ASSERT_TRUE(SaveTradeSettings(shown, chosen));
    Profile file(TradeSettingsPath());
    EXPECT_EQ(file.Text("Other", "LOCKTIME"), "1");
    EXPECT_EQ(file.Int("TRADESET", "BUYSUM"), 500);
    file.SetText("TRADESET", "BUYSUM", before.Text("TRADESET", "BUYSUM"));
    if (!before.Has("TRADESET", "BUYSUM"))
        file.RemoveKey("TRADESET", "BUYSUM");
    EXPECT_EQ(file.ToBytes(), before.ToBytes());
}

// 缺省设置 writes the system parameters' defaults at once and waits for a folder that another program holds a moment:
// the events of the wait may close the dialog or delete it, and the defaults are saved all the same.
TEST_F(SettingsFile, TheDefaultsAreSavedWhateverBecomesOfTheDialogDuringTheWait)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "closed");
        SetIni(TradeSettingsPath(), "Other", "LOCKTIME", "5");
        const WhenShown dialog("交易系统设置", [&](QWidget& window) {
            HeldFolder held(QFileInfo(TradeSettingsPath()).absolutePath(), HeldFolder::Hold::AMoment);
            held.DuringWait([&] { deleted ? delete &window : (void)window.close(); });
            Answer("确定使用缺省值吗?");
            Click("defaults", &window);
            EXPECT_EQ(held.Waits(), 1);
        });
        RunTradeSettingsDlg({}, nullptr);
        EXPECT_TRUE(AllAnswered());
        EXPECT_NE(g_tradeSettings.idleLock, 5min);
        EXPECT_EQ(Profile(TradeSettingsPath()).Int("Other", "LOCKTIME"), g_tradeSettings.idleLock.count());
    }
}

} // namespace
