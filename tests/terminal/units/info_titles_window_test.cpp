#include "terminal/units/charts/info_titles_window.h"

#include "platform/files.h"
#include "platform/format.h"
#include "support/ui.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>

#include <memory>

namespace {

// What the process has read so far, from files and sockets alike.
qint64 BytesRead()
{
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The text that the window shows for each of its titles, once the title is chosen.
QStringList ShownTexts(QWidget& window)
{
    auto& titles = Get<QListWidget>("titles", &window);
    QStringList shown;
    for (int row = 0; row < titles.count(); ++row) {
        titles.setCurrentRow(row);
        shown << Get<QPlainTextEdit>("text", &window).toPlainText();
    }
    return shown;
}

} // namespace

// A file holds the whole market: the window reads it once for all the titles of its security, not once a title.
TEST(InfoTitlesWindow, TheTextsOfAllTitlesComeFromOneReadingOfTheFile)
{
    const QString longTitle = QString("长标题").repeated(30); // longer than a title record holds
    QStringList security{"1|600839|20240612|100000|今日|一", "1|600839|20240612|100000|今日重复|二",
                         "1|600839|20240611|093000|无正文|", "1|600839|20240610|093000|" + longTitle + "|三|续"};
    for (int i = 0; i < 8; ++i)
        security << Format("1|600839|202405%02d|093000|旧闻%d|旧", i + 1, i);
    QStringList market;
    for (int i = 0; i < 30000; ++i)
        market << Format("%d|%06d|20240612|100000|别处的标题|别处的正文,足够长以占满一行的大部分", i % 2, i);
    const QStringList expected{"一", "二", "", "三|续", "旧", "旧", "旧", "旧", "旧", "旧", "旧", "旧"};

    for (const char* file : {kInfoMineFile, kInfoDiaryFile}) {
        const QString path = TestDirectory() + kInfoFolder + "/" + file;
        ASSERT_TRUE(SaveLines(path, market + security));
        INFO_Init(TestDirectory());
        ASSERT_TRUE(INFO_Connect());
        INFO_AskMineTitle(1, "600839", MINE_KLINE);
        DeliverEvents();
        const std::vector<ext_info_title> mines = INFO_GetMineTitle();
        const std::vector<ext_ggbw_title> diary = INFO_GetGGBWTitle(1, "600839");

        const qint64 before = BytesRead();
        file == kInfoMineFile ? ShowMineInfo("四川长虹", mines) : ShowDiaryInfo("四川长虹", diary);
        EXPECT_LT(BytesRead() - before, 2 * QFileInfo(path).size()) << file;
        const std::unique_ptr<QWidget> window(FindWindow("四川长虹"));
        ASSERT_TRUE(window);
        EXPECT_EQ(ShownTexts(*window), expected) << file;
    }
}
