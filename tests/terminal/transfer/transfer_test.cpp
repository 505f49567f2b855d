#include "platform/clock.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "practice/quote/file_formats.h"
#include "support/environment.h"
#include "support/prompt_script.h"
#include "support/terminal/online.h"
#include "support/ui.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/files/share_reform.h"
#include "terminal/quote_session/protocol/server_notices.h"
#include "terminal/quote_session/transport/session_state.h"
#include "terminal/transfer/download_dialog.h"
#include "terminal/transfer/export_dialogs.h"
#include "terminal/transfer/package_update.h"
#include "terminal/transfer/server_talk.h"
#include "terminal/transfer/stock_chooser.h"
#include "terminal/workspace/group_data.h"
#include "terminal/workspace/request_owner.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

using enum CDataDownload::Outcome;

namespace {

constexpr int kYesterday = kTestDate - 1;
constexpr int kDayQuotesPurpose = 133;
constexpr int kRefreshPurpose = 42;

class Transfer : public OnlineTest {
protected:
    DownloadPlan DayPlan(DateRange range) const { return {.day = m_stocks, .dayRange = range, .wholeMarket = true}; }
    static DateRange FileRange(const QString& code) { return GetDayFileRange({MARKET_SH, code}); }

    const StockList m_stocks{Index("600000"), Index("600839")};
};

// A quote cell on screen, which refreshes itself as the status bar's indexes do.
struct QuoteCell : QObject, MessageReceiver {
    MsgResult ProcessMsg(int message, MsgParam, MsgParam) override
    {
        if (message == UM_HQ_ANSWER)
            quote = g_quoteProtocol->ReadQuote(stock);
        return 1;
    }
    bool Refresh()
    {
        const GatedRequests gated;
        requests.Stamp(kRefreshPurpose);
        return g_quoteProtocol->RequestQuote(stock);
    }

    RequestOwner requests{this, SerialOwner::RankingWindow};
    const stock_code_record* stock = nullptr;
    std::optional<quote_snapshot> quote;
};

} // namespace

TEST_F(Transfer, QuotesOnScreenKeepComingWhileADownloadWaitsForItsAnswers)
{
    QuoteCell cell;
    cell.stock = Record("600839");
    ServerTalk talk(SerialOwner::DataDownloadDialog);
    std::optional<bool> refreshed;
    bool read = false;
    const SecurityId asked[] = {Record("600000")->Id()};
    const bool answered = talk.Ask(
        kDayQuotesPurpose,
        [&] {
            // The cell's timer fires while the download's request is on the line.
            QMetaObject::invokeMethod(
                &cell, [&] { refreshed = cell.Refresh(); }, Qt::QueuedConnection);
            return g_quoteProtocol->RequestDayQuotes(asked);
        },
        [&] { read = (g_quoteProtocol->ReadDayQuotes(), true); });
    EXPECT_TRUE(answered && read);
    ASSERT_TRUE(refreshed.has_value() && *refreshed);
    EXPECT_TRUE(Eventually([&] { return cell.quote.has_value(); }));
}

TEST_F(Transfer, TheDialogFetchesTheMarketForOfflineChartsAndExports)
{
    CDataDownloadDlg dialog(CDataDownloadDlg::Mode::Ordinary, nullptr);
    ShowAndActivate(dialog);
    const auto start = [] {
        ClickButton("开始下载");
        return Get<QLabel>("status").text();
    };
    EXPECT_EQ(start(), "请选择下载项!");
    Click("day");
    Get<QDateEdit>("dayFirst").setDate(DateOf(kTestDate + 1));
    EXPECT_EQ(start(), "日期选取不合理!");
    Get<QDateEdit>("dayFirst").setDate(DateOf(20240102));
    // Between two steps of one stage the bar never passes through its start, where it is blank.
    std::vector<int> shown;
    QObject::connect(dialog.findChild<CColorProgressCtrl*>(), &QProgressBar::valueChanged,
                     [&](int value) { shown.push_back(value); });
    EXPECT_EQ(start(), "下载完毕.");
    for (size_t i = 1; i + 1 < shown.size(); ++i)
        EXPECT_FALSE(shown[i] == 0 && shown[i + 1] == shown[i - 1] + 1) << "at " << i;
    EXPECT_GT(std::ranges::count_if(shown, [](int value) { return value > 0; }), 1);
    Screenshot(dialog, "download");
    dialog.close();

    GoOffline();
    EXPECT_EQ(GetLastLocalDayDate(), kYesterday);
    EXPECT_EQ(ReadBarFile(Record("600000"), KLINE_PERIOD::Week).back().date, kYesterday);

    CAdvancedExportDlg exporter(nullptr);
    exporter.Stocks().SetStocks({Index("600000")});
    ShowAndActivate(exporter);
    Screenshot(exporter, "advanced_export");
    Answer("共导出成功1个文件");
    ClickButton("开始导出");
    const QStringList lines = ReadLines(UserPath("export/SH600000.TXT"));
    EXPECT_EQ(lines.value(0), "600000 浦发银行 日线");
    EXPECT_TRUE(lines.value(2).startsWith("01/02/2024\t")) << lines.value(2);
}

// While another program holds the folder, closing the advanced export says why its settings were not saved; the
// dialog opened again in the run shows them, and its next close that succeeds writes them.
TEST_F(Transfer, ExportSettingsThatCannotBeSavedSayWhyAndStayForTheRun)
{
    {
        const HeldFolder held(QFileInfo(UserPath("user.ini")).absolutePath());
        CAdvancedExportDlg exporter(nullptr);
        ShowAndActivate(exporter);
        Type("rule", "YYXXXXXX.CSV");
        Answer("不能保存“高级数据导出”的设置!\n另一个程序正在写入这个文件夹");
        exporter.reject();
        EXPECT_EQ(held.Waits(), 1);
    }
    CAdvancedExportDlg again(nullptr);
    ShowAndActivate(again);
    EXPECT_EQ(Get<QLineEdit>("rule").text(), "YYXXXXXX.CSV");
    again.reject();
    EXPECT_EQ(Profile(UserPath("user.ini")).Text("Export", "FileNameRule"), "YYXXXXXX.CSV");
}

TEST_F(Transfer, AfterTheCloseTodayComesFromTheQuotesAndEveryTickedStepRuns)
{
    Clock::Advance(std::chrono::hours(6));
    DownloadPlan plan = DayPlan({kTestDate, kTestDate});
    plan.min5 = plan.intraday = plan.companyTexts = m_stocks;
    plan.min5Range = {kYesterday, kTestDate};
    ASSERT_EQ(CDataDownload().Run(plan), Done);

    EXPECT_EQ(FileRange("600000").last, kTestDate);
    EXPECT_FALSE(ReadBarFile(Record("600839"), KLINE_PERIOD::Min5).empty());
    EXPECT_TRUE(g_todayDayDataComplete);
    const QString text = CompanyTextPath({MARKET_SH, "600000"});
    EXPECT_TRUE(RemoveFile(text));

    g_f10SectionsSupported = false;
    ASSERT_EQ(CDataDownload().Run({.companyTexts = m_stocks}), Done);
    EXPECT_GT(FileSize(text), 0);
    EXPECT_EQ(CompanyTextPath({MARKET_SH, "../a"}), "");
}

// A share's bar from its quote has the odd shares beyond its lots, as the server's own day bar has them.
TEST_F(Transfer, TodaysBarFromTheQuotesIsTheServersDayBar)
{
    Clock::Advance(std::chrono::hours(6));
    for (const StockIndex stock : m_stocks)
        ASSERT_TRUE(FetchQuote(g_stockTable->GetRecord(stock)));
    ASSERT_EQ(CDataDownload().Run(DayPlan({kTestDate, kTestDate})), Done);
    std::vector<kline_bar> converted;
    for (const StockIndex stock : m_stocks)
        converted.push_back(ReadBarFile(g_stockTable->GetRecord(stock), KLINE_PERIOD::Day).back());
    EXPECT_TRUE(std::ranges::any_of(m_stocks, [](StockIndex stock) {
        return g_stockTable->GetQuote(g_stockTable->GetRecord(stock)).OddShares() > 0;
    })) << "a fixture that shows the odd shares";

    ASSERT_EQ(CDataDownload().Run(DayPlan({kYesterday, kTestDate})), Done);
    for (size_t i = 0; i < m_stocks.size(); ++i) {
        const kline_bar served = ReadBarFile(g_stockTable->GetRecord(m_stocks[i]), KLINE_PERIOD::Day).back();
        EXPECT_EQ(converted[i].date, served.date);
        EXPECT_EQ(converted[i].volume, served.volume) << i;
    }
}

// The question comes once the market has closed, and from then on the range asked for is the range shown.
TEST_F(Transfer, TodaysBarsAreFetchedOnceTheMarketHasClosed)
{
    constexpr qsizetype kLastDateOffset = 14;
    const struct {
        QTime time;
        int last;
    } cases[] = {{QTime(14, 0), kYesterday}, {QTime(15, 5), kTestDate}};
    for (const auto& [time, last] : cases) {
        Clock::Set(kTestDate, time);
        Quotes().ForgetReceived();
        ASSERT_EQ(CDataDownload().Run(DayPlan({kYesterday - 5, kTestDate})), Done);
        const std::vector<practice::ReceivedRequest> asked = Quotes().Received(4040);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(ByteReader(asked.back().body).At(kLastDateOffset).I32(), last) << time.toString();
        EXPECT_EQ(FileRange("600000").last, last) << time.toString();
    }
}

TEST_F(Transfer, AnInterruptedRunClaimsNothingAndASecondCompletesIt)
{
    const DownloadPlan plan = DayPlan({20240102, kTestDate});
    const auto interrupt = [&](const std::function<void(CDataDownload&)>& action) {
        CDataDownload download;
        QObject::connect(&download, &CDataDownload::Progressed, [&](const QString& status, int done) {
            if (status.contains("日线") && done == 1)
                action(download);
        });
        return download.Run(plan);
    };
    EXPECT_EQ(interrupt(&CDataDownload::Stop), Stopped);
    {
        std::optional<FullDisk> disk;
        AnswerAllOthers(Button::Cancel);
        const auto outcome = interrupt([&](CDataDownload&) { disk.emplace(); });
        disk.reset();
        EXPECT_EQ(outcome, Failed);
    }
    EXPECT_EQ(interrupt([](CDataDownload&) { g_quoteConn->Disconnect(); }), Failed);
    EXPECT_EQ(FileRange("600000").last, kYesterday);
    EXPECT_EQ(FileRange("000001").last, 0);
    EXPECT_FALSE(g_todayDayDataComplete);

    LogIn();
    // An answer too long for the line is no stock without bars.
    Quotes().Rewrite(int(BodyCode::Download), [](const QByteArray& answer) { return answer + QByteArray(40000, 'x'); });
    EXPECT_EQ(CDataDownload().Run(plan), Failed);
    EXPECT_EQ(FileRange("000001").last, 0);
    EXPECT_FALSE(g_todayDayDataComplete);
    Quotes().Rewrite(int(BodyCode::Download), {});

    EXPECT_EQ(CDataDownload().Run(plan), Done);
    EXPECT_EQ(FileRange("600839").last, kYesterday);
    EXPECT_EQ(FileRange("000001").last, kYesterday);
}

TEST_F(Transfer, LongRangesGoInChunksAndMinuteBarsOnlyForAMonth)
{
    EXPECT_EQ(SplitIntoChunks({20140612, kTestDate}).size(), 3U);
    EXPECT_EQ(CheckDownloadDates({.min5 = m_stocks, .min5Range = {20240511, kTestDate}}), "日期应在最近一个月之内!");
    EXPECT_EQ(CheckDownloadDates({.min5 = m_stocks, .min5Range = {20240512, kTestDate}}), "");
}

TEST_F(Transfer, APackageThatCannotBeUnpackedIsNotTakenForCurrent)
{
    EXPECT_TRUE(UpdateDataPackage(DataPackage::ShareReform, nullptr));
    EXPECT_FALSE(g_shareReformTable.empty());

    Quotes().Files().Set("vora.zip", QByteArray(3000, 'x'));
    for (int attempt = 0; attempt < 2; ++attempt) {
        Answer("无法解开");
        EXPECT_FALSE(UpdateDataPackage(DataPackage::StockGroups, nullptr));
    }
    EXPECT_FALSE(g_packagesUpdated);
}

TEST_F(Transfer, AKillAtAnyMomentOfAnUpdateLeavesNoPackageHalfUnpacked)
{
    const std::vector<practice::PackedFile> entries{{"gqgg.bin", QByteArray(3000, 'a')},
                                                    {"gqgg2.bin", QByteArray(2000, 'b')}};
    Quotes().Files().Set("ggdata.zip", practice::MakeZip(entries));
    const auto forget = [&] {
        for (const QString& name : {QString("ggdata.zip"), entries[0].name, entries[1].name})
            RemoveFile(HqCachePath(name));
    };
    int moment = 1;
    for (forget(); DiesAtWriteMoment(moment, [] { UpdateDataPackage(DataPackage::ShareReform, nullptr); });
         ++moment, forget()) {
        EXPECT_TRUE(UpdateDataPackage(DataPackage::ShareReform, nullptr));
        for (const auto& [name, bytes] : entries)
            EXPECT_EQ(ReadFile(HqCachePath(name)), bytes) << name << ", killed at moment " << moment;
    }
    EXPECT_GT(moment, 6);
}

TEST_F(Transfer, AnUpdateKeepsItsOpeningTextUntilThePartsCome)
{
    Quotes().Files().Set("ggdata.zip", practice::MakeZip({{"gqgg.bin", QByteArray(5000, 'a')}}));
    Quotes().Inject(practice::Fault::Hold, int(BodyCode::FilePart));
    // Once the package's first part has been asked for, the answer about its size has been read. The parts that the
    // login fetched do not count.
    Quotes().ForgetReceived();
    QString beforeParts;
    QTimer watch;
    const WhenShown dialog("更新数据", [&](QWidget& shown) {
        QObject::connect(&watch, &QTimer::timeout, [&, label = shown.findChild<QLabel*>()] {
            if (Quotes().Received(int(BodyCode::FilePart)).empty())
                return;
            beforeParts = label->text();
            watch.stop();
            Quotes().ReleaseHeld();
        });
        watch.start(1);
    });
    EXPECT_TRUE(UpdateDataPackage(DataPackage::ShareReform, nullptr));
    EXPECT_FALSE(beforeParts.isEmpty());
    EXPECT_FALSE(beforeParts.startsWith("更新数据")) << beforeParts.toStdString();
}

TEST_F(Transfer, AStopALostLineOrAFullDiskKeepsTheOldPackageAndSaysWhy)
{
    ASSERT_TRUE(UpdateDataPackage(DataPackage::ShareReform, nullptr));
    const QString path = HqCachePath("ggdata.zip");
    const QByteArray old = ReadFile(path).value_or("");
    QByteArray noise(9000, 0); // five parts, whatever the packer does
    for (uint32_t i = 0, state = 1; i < uint32_t(noise.size()); ++i)
        noise[i] = char((state = state * 1664525 + 1013904223) >> 24);
    const QByteArray fresh = practice::MakeZip({{"gqgg.bin", noise}});
    Quotes().Files().Set("ggdata.zip", fresh);

    Quotes().Inject(practice::Fault::Hold, int(BodyCode::FilePart), 1, 1);
    {
        const WhenShown dialog("更新数据", [](QWidget&) { ClickButton("取消"); });
        EXPECT_FALSE(UpdateDataPackage(DataPackage::ShareReform, nullptr));
    }
    // A slow build may stop before the held part was asked for: then no fault may be left for what follows.
    Quotes().ClearFaults();
    EXPECT_EQ(ReadFile(path), old);

    Quotes().Inject(practice::Fault::Drop, int(BodyCode::FilePart), 1, 1);
    Answer("没有收到完整的数据");
    EXPECT_FALSE(UpdateDataPackage(DataPackage::ShareReform, nullptr));
    EXPECT_EQ(ReadFile(path), old);

    LogIn();
    {
        const FullDisk disk;
        Answer("写盘错误");
        EXPECT_FALSE(UpdateDataPackage(DataPackage::ShareReform, nullptr));
    }
    EXPECT_EQ(ReadFile(path), old);

    EXPECT_TRUE(UpdateDataPackage(DataPackage::ShareReform, nullptr));
    EXPECT_EQ(ReadFile(path), fresh);
    EXPECT_EQ(ReadFile(HqCachePath("gqgg.bin")), noise);
    EXPECT_TRUE(AllAnswered());
}
