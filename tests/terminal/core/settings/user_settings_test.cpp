#include "terminal/core/settings/ini_file.h"
#include "terminal/core/settings/program_settings.h"
#include "terminal/core/settings/setting_table.h"
#include "terminal/core/settings/settings_fixture.h"
#include "terminal/core/time/sessions.h"

#include <set>

namespace {

using UserSettings = SettingsFiles;
using ProgramSettings = SettingsFiles;

TEST_F(UserSettings, NumbersOutOfRangeTakeTheDefaultOrTheLimit)
{
    const struct {
        const char* key;
        const char* written;
        int loaded;
    } cases[] = {
        {"NetCondition", "7", 1},
        {"AutoPageTime", "3", 8},
        {"AutoPageTime", "600", 600},
        {"MulNum", "6", 9},
        {"MulNum", "16", 16},
        {"QRParam3", "500", 299},
        {"QRParam1", "0", 1},
        {"FirstGPType", "-1", -1},
        {"nOftenUseZb", "30", 22},
        {"nOftenUseZb", "-4", 0},
        {"PartTQ", "1", 0},
        {"MenuMode", "2", 0},
        {"StartTips", "256", 1},
        {"GridHZType", "65538", 2},
        {"DayNNum", "0", 45},
        {"MinNNum", "-1", 10},
        {"PerSect", "junk", 4},
        {"PerScale", "0", 10},
        {"StatusGP2_SetCode", "257", 1},
    };
    for (const auto& [key, written, loaded] : cases) {
        PutUserText("user.ini", QString("[other]\n%1=%2\n").arg(key, written));
        LoadUserSettings();
        EXPECT_EQ(DescribeSetting(g_settings, key).Number(), loaded) << key << '=' << written;
    }
}

TEST_F(UserSettings, TextsAreCutAndRatesMustBePositive)
{
    PutUserText("user.ini", "[Other]\nNetCondition=3\nStatusGP2_Code=12345678\nStatusGP1_Script=A上证指数\n"
                            "nOftenUseZb=2\nOftenUseZb01=KDJ\n[RATE]\nDOLLAR_RATE=0\nHONKONG_RATE=0.925\n");
    LoadUserSettings();
    EXPECT_EQ(g_barPageSize, 520);
    EXPECT_EQ(g_settings.statusIndexes[1].code, "123456");
    EXPECT_EQ(g_settings.statusIndexes[0].caption, "A上证指");
    EXPECT_EQ(g_settings.OftenUsedIndicators(), QStringList({"MACD", "KDJ"}));
    EXPECT_FLOAT_EQ(g_settings.dollarRate, 7.8f);
    EXPECT_FLOAT_EQ(g_settings.honkongRate, 0.925f);
    EXPECT_EQ(g_exportDir, UserPath("export/"));
}

TEST_F(UserSettings, SomeDefaultsFollowOtherSwitches)
{
    g_fulmStyle = true;
    g_enableClassXP = false;
    PutUserText("user.ini", "[Other]\nSimpleMode=1\nClassXP=1\nEmbed_LastZhInfo=1001\n");
    PutUserText("newmodem.ini", "[OTHER]\nSAVEZH=0\n");
    LoadUserSettings();
    EXPECT_FALSE(g_settings.toolBarShow);
    EXPECT_FALSE(g_settings.classXp);
    EXPECT_TRUE(g_settings.pillarBsChart);
    EXPECT_EQ(g_settings.embedLastZhInfo, "");

    g_settings.embedLastZhInfo = "2002";
    SaveUserSettings();
    EXPECT_FALSE(UserFile("user.ini").contains("2002"));
}

TEST_F(UserSettings, ShippedSettingsServeOnlyANewUser)
{
    PutUserText("user_def.ini", "[Other]\r\nBigVol=77\r\n");
    LoadUserSettings();
    EXPECT_EQ(g_settings.bigVol, 77);
    EXPECT_EQ(UserFile("user.ini"), "[Other]\r\nBigVol=77\r\n[LevelUp]\r\nLastTime=20240612\r\n");

    PutUserText("user.ini", "");
    LoadUserSettings();
    EXPECT_EQ(g_settings.bigVol, 500);
}

TEST_F(UserSettings, SavingKeepsForeignKeysAndLeavesOutTheUnsavedOnes)
{
    const QString start = "; mine\r\n[WarnGPDlg]\r\nLeft=5\r\n[Other]\r\nTipFilePos=";
    PutUserText("user.ini", start + "4\r\nFONTNAME3=宋体\r\n");
    LoadUserSettings();
    g_settings.infoFont.name = "黑体";
    g_settings.nlb = g_settings.useDs = true;
    g_settings.bigStatusBar = 1;
    SaveUserSettings();

    const QByteArray saved = UserFile("user.ini");
    EXPECT_TRUE(saved.startsWith(ToGbk(QString(start + "5\r\nFONTNAME3=黑体\r\n"))));
    EXPECT_TRUE(saved.contains("\r\nJiangEnStep=0.100\r\n"));
    EXPECT_FALSE(saved.contains("BigStatusBar"));
    EXPECT_EQ(UserFile("syscomm.ini"), "[Other]\r\nNLB=1\r\n");
    EXPECT_FALSE(FileExists(UserPath("newmodem.ini")));

    EXPECT_TRUE(SaveSettingKeys({"BigStatusBar"}));
    LoadUserSettings();
    EXPECT_EQ(g_settings.bigStatusBar, 1);
}

TEST_F(UserSettings, NoKeyOrFieldIsDescribedTwice)
{
    std::set<QString> keys;
    std::set<void*> fields;
    for (const Setting& setting : DescribeSettings(g_settings)) {
        EXPECT_TRUE(keys.insert(setting.key).second) << setting.key;
        EXPECT_TRUE(fields.insert(std::visit([](void* field) { return field; }, setting.field)).second) << setting.key;
    }
}

TEST_F(UserSettings, IniFileSeesWhatOthersWriteMeanwhile)
{
    CIniFile file;
    file.SetFile(UserPath("user.ini"));
    file.SetSection("Dlg");
    EXPECT_EQ(file.GetInt("Left", 9), 9);
    PutUserText("user.ini", "[Other]\r\nName=甲\r\n");
    EXPECT_TRUE(file.WriteInt(-3, "Left"));
    EXPECT_EQ(file.GetInt("left", 9), -3);
    EXPECT_EQ(file.GetString("Name", "", "Other"), "甲");
}

TEST_F(ProgramSettings, GiveTradingHoursMenuAndKeys)
{
    PutHomeText("kqvw.ini", "[TIME]\nSHQSK=555\nSHYSK=1200\nSHYSS=1260\n[Keys]\nShareReform=other\n"
                            "[XXMCFG]\nXXMNUM=40\nMENUNAME1=公告\nTYPE1=118\nTITLEROW1=2\nPATH1=news\nPATH2=a.txt\n");
    LoadProgramSettings();
    EXPECT_EQ(g_marketSessions[MARKET_SZ], kDefaultSessions);
    EXPECT_EQ(g_marketSessions[MARKET_SH], SessionTable({{{555, 690}, {780, 900}, {1200, 1260}, {1260, 1260}}}));
    ASSERT_EQ(g_infoMenu.size(), 18u);
    EXPECT_EQ(g_infoMenu[0].caption, "公告");
    EXPECT_EQ(g_infoMenu[0].path, "news\\");
    EXPECT_EQ(g_infoMenu[1].path, "a.txt");
    EXPECT_EQ(g_infoMenu.back().caption, "紧急通告");
    EXPECT_EQ(g_dataFileKeys.shareReform, "other");
    EXPECT_EQ(g_dataFileKeys.capitalChanges, "518964185937");
}

TEST_F(ProgramSettings, AStoredUrgentNoticeHoldsUntilItsDate)
{
    const std::tuple<int, int, bool> cases[] = {
        {kTestDate, 2175, true}, {kTestDate - 1, 2175, false}, {kTestDate, 2174, false}};
    for (const auto& [date, size, current] : cases) {
        PutUserFile("tmp/urgent.dat", ByteWriter().PadTo(130).I32(date).PadTo(size).Take());
        LoadProgramSettings();
        EXPECT_EQ(g_urgentNoticeCurrent, current) << date << ' ' << size;
    }
}

} // namespace
