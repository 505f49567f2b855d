#include "terminal/info/finance_page.h"

#include "support/terminal/securities.h"
#include "terminal/info/adverts.h"

using namespace testing;

namespace {

class FinancePage : public SecuritiesTest {
protected:
    // The firm's advert lines follow the closing words when the adverts file has them; here it has none.
    FinancePage()
    {
        g_f10AdvertText1.clear();
        g_f10AdvertText2.clear();
    }
    static QString PageOf(StockIndex stock)
    {
        const stock_code_record& record = *RecordOf(stock);
        return BuildFinancePage(record.Code(), record.market).value_or("none");
    }
    static base_information& BaseOf(StockIndex stock) { return RecordOf(stock)->base; }
};

} // namespace

TEST_F(FinancePage, AnIndexAndAStockWithoutFiguresGetOneLine)
{
    EXPECT_EQ(PageOf(kShIndex), "指数没有财务数据.");
    BaseOf(kShSteel).updateDate = 0;
    EXPECT_EQ(PageOf(kShSteel), "该股票无财务数据.按TAB键或点击右键切换其它类型的个股资料");
    EXPECT_FALSE(BuildFinancePage("123456", MARKET_SH));
}

TEST_F(FinancePage, FiguresStandInColumnsCountedInGbkBytes)
{
    base_information& base = BaseOf(kShBank);
    base = {};
    base.updateDate = 20240601;
    base.region = 16;
    base.industry = 1;
    base.reportMonths = 6;
    base.finance.zgb = 1000;
    base.finance.jzc = 5000;
    base.finance.zzc = 20000;
    base.finance.jly = 800;
    RecordOf(kShBank)->tradableShares = 900;

    const QString page = PageOf(kShBank);
    EXPECT_TRUE(page.startsWith("更新时间:2024年6月1日\t注意：以下数据的货币单位（元）为人民币\r\n\r\n"));
    EXPECT_THAT(page.toStdString(), HasSubstr(QString(26, u' ').toStdString() + "浦发银行(600000)基本资料\r\n"));
    // "总股本" is six bytes wide, so twelve blanks stand before it.
    EXPECT_THAT(page.toStdString(),
                HasSubstr("            总股本:       1000.00万股           流通A股:        900.00万股\r\n"));
    EXPECT_THAT(page.toStdString(), HasSubstr("所属地区:          上海板块"));
    EXPECT_THAT(page.toStdString(), HasSubstr("所属行业:          金融行业\r\n\r\n"));
    EXPECT_THAT(page.toStdString(), HasSubstr("每股净资产:           5.000元"));
    EXPECT_THAT(page.toStdString(), HasSubstr("每股收益㈡:           0.800元"));
    EXPECT_THAT(page.toStdString(), HasSubstr("报告类别:      第二季度季报\r\n"));
    // Divisors of 1 or less give 0.
    EXPECT_THAT(page.toStdString(), HasSubstr("速动比率:             0.000"));
    EXPECT_TRUE(page.endsWith("\r\n本财务资料根据上市公司披露数据汇总,如有错漏请以证监会指定媒体为准.\r\n"));
}

TEST_F(FinancePage, ABShareWithoutItsAShareShowsNoTradableAShares)
{
    base_information& base = BaseOf(kShBShare);
    base.updateDate = 20240601;
    base.finance.bg = 500;
    RecordOf(kShBShare)->tradableShares = 500;
    const QString page = PageOf(kShBShare);
    EXPECT_THAT(page.toStdString(), HasSubstr("注意：以下数据的货币单位（元）为美元"));
    EXPECT_THAT(page.toStdString(), HasSubstr("流通B股:        500.00万股\r\n"));
    EXPECT_THAT(page.toStdString(), HasSubstr("流通A股:          0.00万股"));
}
