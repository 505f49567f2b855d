#include "platform/profile.h"
#include "support/trading/trading_fixture.h"
#include "trading/session/environment.h"
#include "trading/window/settings/settings_file.h"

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

} // namespace
