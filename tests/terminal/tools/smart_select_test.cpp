#include "platform/files.h"
#include "support/prompt_script.h"
#include "support/terminal/bars.h"
#include "support/ui.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/tools/smart_select.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTreeWidget>

namespace {

constexpr qint64 kHour = 3600;

class SmartSelection : public BarsTest {
protected:
    SmartSelection()
    {
        InitFormulaCalculator();
        g_todayDayDataComplete = true;
        g_localDataDate = kTestDate;
        AnswerAllOthers(Button::Ok);
    }
};

} // namespace

TEST_F(SmartSelection, FlagsFollowTheBaseFiguresAsStored)
{
    stock_code_record& bank = *RecordOf(kShBank);
    bank.tradableShares = 20000;
    bank.base.finance = {.zgb = 10000, .zbgjj = 20000, .jzc = 30000, .jly = 2000, .wfply = 6000};
    bank.base.reportMonths = 6;
    const int32_t flags = ComputeStockFlags(g_calculator, kShBank, {});
    // Large, earning 0.4 a year a share, with 3 yuan of net assets, 2 of reserve and 0.6 undistributed a share.
    EXPECT_EQ(flags & kCapBits, 0);
    EXPECT_EQ(flags & kEarningsBits, 8);
    EXPECT_EQ(flags & (kRichNetAssets | kRichReserve | kRichProfit), kRichNetAssets | kRichReserve | kRichProfit);
    EXPECT_TRUE(MatchCondition(211, flags));
    EXPECT_TRUE(MatchCondition(214, flags));
    EXPECT_FALSE(MatchCondition(215, flags));

    bank.base.finance.zgb = 0.5F;
    const int32_t noShares = ComputeStockFlags(g_calculator, kShBank, {});
    EXPECT_EQ(noShares & kEarningsBits, 8);
    EXPECT_EQ(noShares & (kRichNetAssets | kRichReserve | kRichProfit), 0);
    EXPECT_FALSE(MatchCondition(213, kNoFlags));
    EXPECT_FALSE(MatchCondition(999, 0));
    EXPECT_EQ(FundamentalConditions().size(), 17U);
    EXPECT_EQ(TechnicalConditions().size(), 7U);
}

TEST_F(SmartSelection, TheCacheServesTheSameDataWithinTheHourOfItsWriting)
{
    const qint64 written = 1718000000;
    scan_cache_record record{{'6', '0', '0', '0', '0', '0'}, 0x1000, 4};
    const QByteArray bytes =
        ScanCacheHeader(written, kTestDate) + QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
    struct Case {
        qint64 age;
        int date;
        bool serves;
    };
    const Case cases[] = {{59 * 60, kTestDate, true},
                          {61 * 60, kTestDate, false},
                          {24 * kHour + 30 * 60, kTestDate, true},
                          {10, kTestDate + 1, false}};
    for (const Case& test : cases)
        EXPECT_EQ(ReadScanCache(bytes, test.date, written + test.age).has_value(), test.serves) << test.age;
    QByteArray version2 = bytes;
    version2[8] = 2;
    EXPECT_FALSE(ReadScanCache(version2, kTestDate, written));
    ASSERT_EQ(ReadScanCache(bytes, kTestDate, written)->size(), 1U);
    EXPECT_EQ(ReadScanCache(bytes, kTestDate, written)->front().signal, 4);
}

TEST_F(SmartSelection, ASecondScanOnTheSameDataReadsTheCache)
{
    StoreDayBars(kShBank, WeekdayBars(20240101, 20240612, 8));
    CPatternEngine first(g_calculator);
    ASSERT_TRUE(first.ScanMarket(nullptr));
    ASSERT_FALSE(first.Positions().empty());
    ASSERT_TRUE(FileExists(ScanCachePath()));

    // Whatever the table says now, the cache answers.
    RecordOf(kShBank)->tradableShares = 1;
    CPatternEngine second(g_calculator);
    ASSERT_TRUE(second.ScanMarket(nullptr));
    ASSERT_EQ(second.Positions().size(), first.Positions().size());
    for (size_t i = 0; i < first.Positions().size(); ++i)
        EXPECT_EQ(second.Positions()[i].flags, first.Positions()[i].flags);
}

TEST_F(SmartSelection, TheDialogListsAnEntrysStocksAndItsNote)
{
    const auto engine = [] {
        auto scanned = std::make_unique<CPatternEngine>(g_calculator);
        EXPECT_TRUE(scanned->ScanMarket(nullptr));
        return scanned;
    };
    ASSERT_TRUE(SaveFile(HomePath(kSmartNotesFile), ToGbk(u"?JS0004\r\n\r\nDIF 上穿 DEA。\r\n?JS0005\r\n动量。\r\n")));
    // No part of the dialog shows as a window of its own while it is put together.
    struct WindowWatch : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && event->type() == QEvent::Show && widget->isWindow() && !qobject_cast<QDialog*>(widget))
                shown << widget->metaObject()->className();
            return false;
        }
        QStringList shown;
    } watch;
    qApp->installEventFilter(&watch);
    std::unique_ptr<CPatternEngine> scanned = engine();
    CSmartSelectDlg dialog(std::move(scanned));
    dialog.show();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.shown, QStringList());
    EXPECT_TRUE(g_patternEngine);
    Get<QTabBar>("tabs", &dialog).setCurrentIndex(5);
    auto& conditions = Get<QListWidget>("conditions", &dialog);
    ASSERT_EQ(conditions.count(), 6);
    conditions.setCurrentRow(4);
    EXPECT_EQ(conditions.currentItem()->text(), "MACD买入指示");
    EXPECT_EQ(Get<QLabel>("count", &dialog).text(), QString("选出%1支").arg(dialog.Results().size()));
    EXPECT_EQ(Get<QTreeWidget>("results", &dialog).topLevelItemCount(), int(dialog.Results().size()));
    Click("noteMode", &dialog);
    EXPECT_EQ(Get<QPlainTextEdit>("note", &dialog).toPlainText(), "DIF 上穿 DEA。\n");
    EXPECT_EQ(FindSmartNote(FromGbk(*ReadFile(HomePath(kSmartNotesFile))), "JS0004"), "DIF 上穿 DEA。\r\n");
    EXPECT_EQ(SmartNoteKey(4), "XG0004");
    EXPECT_EQ(SmartNoteKey(216), "JB0015");
}
