#include "terminal/core/files/drawn_lines.h"
#include "terminal/core/settings/settings_fixture.h"

namespace {

using DrawnLines = SettingsFiles;

TEST_F(DrawnLines, FieldsLieWhereTheFileHasThem)
{
    drawn_line line;
    line.market = 1;
    line.code = "600000";
    line.paneName = "STANDK";
    line.period = 4;
    line.date0 = 20240603;
    line.price0 = 9.5f;
    drawn_line note = line;

    line.tool = DT_PARALLEL;
    line.shape.date1 = 20240610;
    line.shape.date2 = 20240611;
    line.shape.parallelTopY = 7;
    line.shape.price2 = 8;
    line.shape.lowerEnd = 6;
    line.hidden = 1;
    note.tool = DT_TEXT;
    note.note.text = QString(250, 'x');
    note.note.colorSet = 1;
    note.note.color = 0xFF;
    g_drawnLines = {line, note};
    SaveDrawnLines();

    const auto start = [](int tool) {
        return ByteWriter().U8(1).Text("600000", 8).Text("STANDK", 10).U16(4).I32(tool).I32(20240603).F32(9.5).F32(0);
    };
    const QByteArray expected =
        start(4124)
            .I32(20240610)
            .F32(0)
            .I32(20240611)
            .PadTo(57)
            .I32(7)
            .PadTo(85)
            .F32(8)
            .PadTo(109)
            .F32(6)
            .PadTo(297)
            .U8(1)
            .Take() +
        start(4118).Bytes(QByteArray(200, 'x')).PadTo(273).I32(1).PadTo(289).I32(0xFF).PadTo(298).Take();
    EXPECT_EQ(UserFile("line.dat"), expected);

    PutUserFile("line.dat", expected + "cut");
    LoadDrawnLines();
    EXPECT_EQ(BytesOfRecords(g_drawnLines).toByteArray(), expected);
}

TEST_F(DrawnLines, AFullFileLeavesRoomForTheLineBeingDrawn)
{
    PutUserFile("line.dat", QByteArray(6000 * 298, 0));
    LoadDrawnLines();
    EXPECT_EQ(g_drawnLines.size(), 5999u);
}

} // namespace
