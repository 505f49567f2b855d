#include "terminal/info/finance_data.h"

#include "platform/gbk.h"
#include "support/terminal/securities.h"
#include "terminal/info/finance_records.h"

#include <QDir>
#include <QFile>

#include <cstring>

using namespace testing;

namespace {

QStringList TextsOf(const std::vector<report_period>& periods)
{
    QStringList texts;
    for (const report_period& period : periods)
        texts << period.text;
    return texts;
}

// One record 0x1A: NAME (text of 10 bytes), EPS (float), SHARES (int); a field that would reach past the buffer.
class FakeLibrary : public FinanceLibrary {
public:
    int* calls;
    bool* failNext;

    FakeLibrary(int* calls, bool* failNext) : calls(calls), failNext(failNext) {}

    bool Init(const finance_login&) override { return true; }
    int GetData(const QString& code, int, int period, int, std::span<char> buffer) override
    {
        ++*calls;
        // A failing library may still have written into the buffer.
        std::fill(buffer.begin(), buffer.begin() + 64, 'x');
        if (*failNext)
            return 0;
        const QByteArray name = ToGbk(QString("%1银行股份有限公司").arg(code));
        memcpy(buffer.data(), name.constData(), size_t(name.size()));
        const float eps = float(period % 100) / 10;
        memcpy(buffer.data() + 10, &eps, 4);
        const int32_t shares = period;
        memcpy(buffer.data() + 14, &shares, 4);
        return 1;
    }
    void Uninit() override {}
    int GetStructCount() override { return 1; }
    bool GetStructInfo(int index, int& fieldCount, int& recordId) override
    {
        fieldCount = 4;
        recordId = 0x1A;
        return index == 0;
    }
    bool GetFieldInfo(int, int field, finance_field_desc& desc) override
    {
        const finance_field_desc fields[] = {{'c', 10, 0, "NAME"},
                                             {'f', 4, 10, "EPS"},
                                             {'i', 4, 14, "SHARES"},
                                             {'c', 64, kFinanceRecordSize - 8, "FAR"}};
        desc = fields[field];
        return true;
    }
};

class FinanceData : public SecuritiesTest {
protected:
    int calls = 0;
    bool failNext = false;
    CFinanceDataModule module;

    FinanceData() { EXPECT_TRUE(module.Init(std::make_unique<FakeLibrary>(&calls, &failNext), {}, kTestDate)); }

    std::optional<QString> Field(const QString& field, int period, StockIndex stock = kShBank, int room = 1024)
    {
        return module.GetFieldText("CW1A", field, RecordOf(stock)->market, *RecordOf(stock), period, room);
    }
};

void WriteGbk(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ToGbk(text));
}

} // namespace

TEST(ReportPeriods, StartAtTheLatestCompletedQuarterAndReachBackFourYears)
{
    const QStringList may2008 = TextsOf(BuildReportPeriods(20080515));
    EXPECT_EQ(may2008.mid(0, 6),
              QStringList({"200803 一季", "200712 年报", "200709 三季", "200706 中报", "200703 一季", "200612 年报"}));
    EXPECT_EQ(may2008.size(), 17);
    EXPECT_EQ(may2008.back(), "200403 一季");

    const struct {
        int today;
        const char* first;
        qsizetype count;
    } cases[] = {{20081015, "200809 三季", 19},
                 {20080120, "200712 年报", 16},
                 {20080331, "200712 年报", 16},
                 {20080701, "200806 中报", 18},
                 {20081231, "200809 三季", 19}};
    for (const auto& c : cases) {
        const QStringList texts = TextsOf(BuildReportPeriods(c.today));
        EXPECT_EQ(texts.front(), c.first) << c.today;
        EXPECT_EQ(texts.size(), c.count) << c.today;
    }
    EXPECT_EQ(BuildReportPeriods(20081015, 5).size(), 5U);
}

TEST(DataRefs, SplitRecordFieldAndPeriodKeyword)
{
    const struct {
        const char* text;
        const char* record;
        const char* field;
        int period;
    } cases[] = {
        {"CW1A.ZZC(LAST4)", "CW1A", "ZZC", 200712},
        {"CW1A.ZZC", "CW1A", "ZZC", 0},
        {"CW1.MGSY(THIS1)", "CW1", "MGSY", 200803},
        {"CW1.MGSY(LASTLAST2)", "CW1", "MGSY", 200606},
        {"CW1.MGSY(NEXT1)", "CW1", "MGSY", 0},
        {"CW1.MGSY(THIS5)", "CW1", "MGSY", 0},
        {"CW1.MGSY(THIS1", "CW1", "MGSY", 0},
        {".MGSY", "", "MGSY", 0},
        {"MGSY", "", "", 0},
    };
    for (const auto& c : cases) {
        const finance_data_ref ref = ParseDataRef(c.text, 20080515);
        EXPECT_EQ(ref.record, c.record) << c.text;
        EXPECT_EQ(ref.field, c.field) << c.text;
        EXPECT_EQ(ref.period, c.period) << c.text;
    }
}

TEST_F(FinanceData, FieldsOfOneRecordShareOneFetch)
{
    EXPECT_EQ(Field("eps", 200803), "0.300000");
    EXPECT_EQ(Field("SHARES", 200803), "200803");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Field("EPS", 200712), "1.200000");
    EXPECT_EQ(Field("EPS", 200712, kShSteel), "1.200000");
    EXPECT_EQ(calls, 3);
}

TEST_F(FinanceData, TextFieldsStopShortOfTheirSizeAndTheRoom)
{
    EXPECT_EQ(Field("NAME", 200803), "600000银"); // nine bytes
    EXPECT_EQ(Field("NAME", 200803, kShBank, 5), "6000");
}

TEST_F(FinanceData, UnknownRecordsFieldsAndFieldsPastTheBufferGiveNothing)
{
    const stock_code_record& bank = *RecordOf(kShBank);
    EXPECT_FALSE(module.GetFieldText("CW1B", "EPS", bank.market, bank, 0));
    EXPECT_FALSE(module.GetFieldText("XX1A", "EPS", bank.market, bank, 0));
    EXPECT_FALSE(Field("PRICE", 0));
    EXPECT_FALSE(Field("FAR", 0));
    EXPECT_EQ(calls, 0);
}

TEST_F(FinanceData, AFailedFetchAnswersForNoStock)
{
    EXPECT_TRUE(Field("EPS", 200803));
    failNext = true;
    EXPECT_FALSE(Field("EPS", 200712));
    failNext = false;
    // The buffer now holds what the failed call left: the first record is fetched again.
    EXPECT_EQ(Field("EPS", 200803), "0.300000");
    EXPECT_EQ(calls, 3);
}

TEST_F(FinanceData, WithoutALibraryNothingIsReady)
{
    CFinanceDataModule none;
    EXPECT_FALSE(none.Init(nullptr, {}, kTestDate));
    EXPECT_EQ(none.ReportPeriods().size(), 17U);
    EXPECT_FALSE(none.GetFieldText("CW1A", "EPS", MARKET_SH, *RecordOf(kShBank), 0));
}

TEST_F(FinanceData, TheRecordLibraryServesBaseInformationAndEarlierReportsFromItsFile)
{
    base_information& base = RecordOf(kShBank)->base;
    base.updateDate = 20240420;
    base.reportMonths = 3;
    base.finance.zgb = 1000;
    base.finance.jly = 250;
    base.finance.zzc = 90000;
    WriteGbk(TestDirectory() + "CwCfg/cwdata.dat", "[1:600000:202312]\nCW1.MGSY=1.5\nCW2.ZZC=88000\n");
    CFinanceDataModule records;
    ASSERT_TRUE(records.Init(LoadPomvelModule(), {.homeDir = TestDirectory()}, kTestDate));
    const stock_code_record& bank = *RecordOf(kShBank);
    const auto field = [&](const char* record, const char* name, int period) {
        return records.GetFieldText(record, name, MARKET_SH, bank, period).value_or("none");
    };
    EXPECT_EQ(field("CW1", "MGSY", 202403), "0.250000");
    EXPECT_EQ(field("CW1", "MGSY", 0), "0.250000");
    EXPECT_EQ(field("CW2", "ZZC", 202403), "90000.000000");
    EXPECT_EQ(field("CW1", "BGQ", 202403), "202403");
    EXPECT_EQ(field("CW1", "JC", 202403), "浦发银行");
    EXPECT_EQ(field("CW1", "MGSY", 202312), "1.500000");
    EXPECT_EQ(field("CW2", "ZZC", 202312), "88000.000000");
    EXPECT_EQ(field("CW3", "JLR", 202312), "none");
    EXPECT_EQ(field("CW1", "MGSY", 202309), "none");

    EXPECT_EQ(CFinanceRecordLibrary::LatestPeriod({.updateDate = 20240320, .reportMonths = 12}), 202312);
    EXPECT_EQ(CFinanceRecordLibrary::LatestPeriod({.updateDate = 20240320, .reportMonths = 5}), 0);
    EXPECT_EQ(CFinanceRecordLibrary::LatestPeriod({}), 0);
}

TEST(FunctionConfig, ReadsMainFunctionsTheirFunctionsAndColumns)
{
    const QString home = TestDirectory();
    WriteGbk(home + "CwCfg/maingn.dat",
             "[MAINGN]\nGNNum=3\nGNName1=财务\nGNIndex1=1\nSwitchColor1=0x0000FF\nGNName2=排名\nGNIndex2=2\n"
             "GNIndex3=7\n");
    WriteGbk(home + "CwCfg/gncfg1.dat", "[GN]\nGNNum=2\n[GN1]\nName=指标\nType=single\nLIST_COLNUM=2\n"
                                        "COL_TITLE_1=报告期\nCOL_NAME_1=&ReportYM\nCOL_DATATYPE_1=0\n"
                                        "COL_FORMU_2=CW1.MGSY(LAST4)\n[GN2]\nType=MULTI\nDomainType=fixed\n"
                                        "DomainGP=1:600000\nLIST_COLNUM=99\nLIST_SORTCOLUMN=0\n");
    WriteGbk(home + "CwCfg/gncfg2.dat", "[GN]\nGNNum=0\n");

    const std::vector<main_finance_function> mains = ReadFunctionConfig(home);
    ASSERT_EQ(mains.size(), 3U);
    EXPECT_EQ(mains[0].name, "财务");
    EXPECT_EQ(mains[0].colour, 0xFFU);
    EXPECT_EQ(mains[2].name, "N/A");
    EXPECT_FALSE(mains[1].functions);
    EXPECT_FALSE(mains[2].functions);
    ASSERT_TRUE(mains[0].functions);
    ASSERT_EQ(mains[0].functions->size(), 2U);

    const finance_function& single = (*mains[0].functions)[0];
    EXPECT_EQ(single.type, finance_function::Type::Single);
    ASSERT_EQ(single.columns.size(), 2U);
    EXPECT_EQ(single.columns[0].name, "&ReportYM");
    EXPECT_EQ(single.columns[0].dataType, 0);
    EXPECT_EQ(single.columns[1].title, "***");
    EXPECT_EQ(single.columns[1].name, "col2");
    EXPECT_EQ(single.columns[1].dataType, 1);
    EXPECT_EQ(single.columns[1].dataRef, "CW1.MGSY(LAST4)");
    EXPECT_TRUE(single.sortColumn);

    const finance_function& fixed = (*mains[0].functions)[1];
    EXPECT_EQ(fixed.name, "N/A");
    EXPECT_EQ(fixed.type, finance_function::Type::Multi);
    EXPECT_EQ(fixed.domain, finance_function::Domain::Fixed);
    EXPECT_EQ(fixed.fixedStocks, "1:600000");
    EXPECT_EQ(fixed.columns.size(), size_t(kMaxFinanceColumns));
    EXPECT_FALSE(fixed.sortColumn);
}

TEST(FunctionConfig, TheInstallationDescribesSingleMultiAndFixedLists)
{
    const std::vector<main_finance_function> mains = ReadFunctionConfig(LayOutInstallation());
    std::vector<std::pair<finance_function::Type, finance_function::Domain>> kinds;
    for (const main_finance_function& main : mains) {
        ASSERT_TRUE(main.functions) << main.name;
        for (const finance_function& function : *main.functions) {
            kinds.emplace_back(function.type, function.domain);
            for (const finance_column& column : function.columns)
                EXPECT_TRUE(column.name.startsWith('&') || !ParseDataRef(column.dataRef, kTestDate).field.isEmpty())
                    << function.name << " " << column.title;
        }
    }
    using T = finance_function::Type;
    using D = finance_function::Domain;
    EXPECT_THAT(kinds, IsSupersetOf({std::pair(T::Single, D::Other), std::pair(T::Multi, D::AllShares),
                                     std::pair(T::Multi, D::Fixed)}));
}
