#include "terminal/core/settings/column_files.h"
#include "terminal/core/settings/settings_fixture.h"
#include "terminal/core/settings/warning_settings.h"

namespace {

class ColumnFiles : public SettingsFiles {
protected:
    ColumnFiles() { SaveColumnFiles(); }

    static void Patch(const QString& name, int offset, auto value)
    {
        PutUserFile(name, ByteWriter().Bytes(UserFile(name)).Patch(offset, value).Take());
    }

    const grid_column_lists m_defaults = DefaultColumnLists();
};

TEST_F(ColumnFiles, HaveTheirFixedLayouts)
{
    const QByteArray columns = UserFile("col.dat");
    ByteReader reader(columns);
    for (const int count : {43, 87, 29, 22, 12, 24, 12}) {
        EXPECT_EQ(reader.I32(), count);
        reader.Skip(4 * count);
    }
    EXPECT_TRUE(reader.AtEnd() && !reader.Overran());
    EXPECT_EQ(UserFile("colwidth.dat").size(), 444);
    EXPECT_EQ(UserFile("colwarnTj.dat"), ByteWriter().I32(-1).PadTo(82).I32(5).Take().repeated(20));
    EXPECT_EQ(UserFile("col_warn2.dat"), ByteWriter().I32(1).I32(1).PadTo(188).Take());
    EXPECT_EQ(UserFile("col_warn3.dat").size(), 384);
    EXPECT_EQ(UserFile("user_fx.dat"), QByteArray(576, 0));
}

TEST_F(ColumnFiles, LoadWhatWasSaved)
{
    Patch("col.dat", 12, 109);
    Patch("colwidth.dat", 8, 12.5f);
    Patch("col_warn3.dat", 8, 86);
    Patch("col_warn3.dat", 200 + 88, 7);
    Patch("col_warn3.dat", 380, 1);
    AppendToFile(UserPath("col_warn3.dat"),
                 ByteWriter().Text("600000", 7).U8(1).F32(11).F32(9).U8(2).U8(1).PadTo(24).Take());
    Patch("ColwarnTj.dat", 86, 3);
    Patch("col_warn2.dat", 88, uint8_t(2));
    PutUserFile("col_warn_self.dat", ByteWriter().Text("000001", 24).Take());
    Patch("user_fx.dat", 575, 'x');

    LoadColumnFiles();
    EXPECT_EQ(g_gridColumnLists.initial[2], 109);
    EXPECT_EQ(g_gridColumnWidths[1], 12.5f);
    EXPECT_EQ(g_gridColumnOrder[2], 86);
    EXPECT_EQ(int(g_radarOptions.minuteVolumeMinutes), 7);
    ASSERT_EQ(g_priceWarnList.size(), 1u);
    EXPECT_EQ(float(g_priceWarnList[0].lowerPrice), 9);
    EXPECT_TRUE(g_formulaWarnTable[0].IsFree() && !g_formulaWarnTable[1].IsFree());
    EXPECT_EQ(g_warnOptions.radarRange, RadarRange::ScanList);

    std::map<QString, QByteArray> before;
    for (const QString& name : ListFiles(g_userDir)) {
        before[name] = UserFile(name);
        RemoveFile(UserPath(name));
    }
    SaveColumnFiles();
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(UserFile(name), bytes) << name;
}

TEST_F(ColumnFiles, AnUnknownIdCostsItsListAndAWrongCountTheRest)
{
    constexpr int kSecondList = 4 * 44;
    constexpr int kThirdList = kSecondList + 4 * 88;
    Patch("col.dat", 12, 110);
    Patch("col.dat", kSecondList + 12, 5);
    Patch("col.dat", kThirdList, 30);
    Patch("col.dat", kThirdList + 4 * 30 + 12, 5);
    Patch("colwidth.dat", 0, 109);
    Patch("colwidth.dat", 4, 20.f);
    LoadColumnFiles();

    grid_column_lists expected = m_defaults;
    expected.main[2] = 5;
    EXPECT_EQ(g_gridColumnLists, expected);
    EXPECT_EQ(g_gridColumnWidths, DefaultColumnWidths());
}

TEST_F(ColumnFiles, WarningsAreWholeRecordsWithinTheLimit)
{
    const QByteArray start = UserFile("col_warn3.dat").first(380);
    const std::tuple<int, int, size_t> cases[] = {{2500, 2500 * 24, 2000}, {9, 50, 2}, {1, 48, 1}, {-1, 48, 0}};
    for (const auto& [stated, bytes, loaded] : cases) {
        PutUserFile("col_warn3.dat", ByteWriter().Bytes(start).I32(stated).Zeros(bytes).Take());
        LoadColumnFiles();
        EXPECT_EQ(g_priceWarnList.size(), loaded) << stated;
    }
    PutUserFile("col_warn3.dat", ByteWriter().Zeros(380).I32(1).Zeros(24).Take());
    PutUserFile("col_warn_self.dat", QByteArray(50, 0));
    LoadColumnFiles();
    EXPECT_TRUE(g_priceWarnList.empty());
    EXPECT_EQ(int(g_radarOptions.volumeRatio), 40);
    EXPECT_EQ(g_radarScanList.size(), 2u);
}

TEST_F(ColumnFiles, CutOrGarbageFilesGiveTheDefaults)
{
    for (const bool garbage : {false, true}) {
        for (const QString& name : ListFiles(g_userDir))
            PutUserFile(name, garbage ? QByteArray(3000, '\xFE') : UserFile(name).left(61));
        LoadColumnFiles();
        EXPECT_EQ(g_gridColumnLists, m_defaults);
        EXPECT_EQ(g_gridColumnOrder, m_defaults.main);
        EXPECT_EQ(g_gridColumnWidths, DefaultColumnWidths());
        EXPECT_TRUE(g_priceWarnList.empty());
        EXPECT_TRUE(std::ranges::all_of(g_formulaWarnTable, &formula_warn_condition::IsFree));
        EXPECT_EQ(int(g_radarOptions.volumeRatio), 40);
        EXPECT_EQ(g_warnOptions.radarRange, RadarRange::AShares);
    }
}

// A block of options or the chart's block that ends early keeps what it holds; the rest takes its default.
TEST_F(ColumnFiles, ACutBlockKeepsWhatItHolds)
{
    PutUserFile("col_warn2.dat", ByteWriter().I32(2).I32(0).Take());
    PutUserFile("user_fx.dat", "chart");
    LoadColumnFiles();
    EXPECT_EQ(g_warnOptions.sound, WarnSound::File);
    EXPECT_EQ(g_warnOptions.popUp, 0);
    EXPECT_EQ(g_warnOptions.radarRange, RadarRange::AShares);
    EXPECT_EQ(QByteArray(g_klineUserBlock.data(), 6), QByteArray("chart", 6));

    PutUserFile("col_warn2.dat", ByteWriter().I32(7).I32(0).Take());
    LoadColumnFiles();
    EXPECT_EQ(g_warnOptions.sound, WarnSound::Speaker) << "a sound that is none of the three is garbage";
    EXPECT_EQ(g_warnOptions.popUp, 1);
}

} // namespace
