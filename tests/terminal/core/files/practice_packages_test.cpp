// The practice server writes its files with code of its own; the terminal's readers must understand them.

#include "platform/files.h"
#include "practice/quote/quote_server.h"
#include "support/terminal/securities.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/files/file_cipher.h"
#include "terminal/core/files/share_reform.h"
#include "terminal/core/files/unzip.h"
#include "terminal/core/securities/base_info.h"

using PracticePackages = SecuritiesTest;

TEST_F(PracticePackages, UnpackAndLoad)
{
    const practice::Market market({.securities = 100});
    practice::QuoteServer server(market);
    for (const QString name : {"block.dat", "zhb.zip", "ggdata.zip"}) {
        ASSERT_TRUE(SaveFile(HqCachePath(name), server.Files().Get(name)));
        ASSERT_TRUE(!IsZipFileName(name) || UnzipToFolder(HqCachePath(name), HqCachePath("")).complete) << name;
    }

    LoadConceptSectors();
    ASSERT_FALSE(g_conceptSectors.empty());
    EXPECT_EQ(g_conceptSectors.back().name, "基金通");

    CStockInfoTable info;
    EXPECT_EQ(info.GetRelations(RecordOf(kShWarrant)).at(0).code.Text(), "600000");
    EXPECT_EQ(info.GetFormerNames(RecordOf(kShTv)).at(0).name.Text(), "G长虹");

    ASSERT_TRUE(LoadShareReformData());
    EXPECT_EQ(g_shareReformTable.at(0).code.Text(), "000001");
    EXPECT_TRUE(g_shareReformText.startsWith("###0000001\n"));
    EXPECT_TRUE(g_shareReformText.endsWith("元.\r\n"));

    const auto group = CFileCipher::DecryptBuffer(ReadFile(HqCachePath("vora03.dat")).value(), "wrm_lo_ka");
    EXPECT_TRUE(group.value().startsWith("#$#\r\n$ZQDM"));
}
