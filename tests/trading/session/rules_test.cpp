#include "support/trading/trading_fixture.h"
#include "trading/session/host_link.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/input_class.h"
#include "trading/session/rules/price_rules.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"

using enum AccountType;

namespace {

using Rules = TradingFixture;

TEST_F(Rules, ACodeTellsItsMarketTypeAndDecimals)
{
    const std::tuple<const char*, int, AccountType, int, BondKind> cases[] = {
        {"600000", kShanghai, ShanghaiA, 2, BondKind::None},
        {"900901", kShanghai, ShanghaiB, 3, BondKind::None},
        {"000696", kShanghai, ShanghaiA, 2, BondKind::Treasury},
        {"201001", kShanghai, ShanghaiA, 3, BondKind::Repo},
        {"510050", kShanghai, ShanghaiA, 3, BondKind::None},
        {"000001", kShenzhen, ShenzhenA, 2, BondKind::None},
        {"200002", kShenzhen, ShenzhenB, 2, BondKind::None},
        {"100115", kShenzhen, ShenzhenA, 2, BondKind::Treasury},
        {"126301", kShenzhen, ShenzhenA, 2, BondKind::None},
        {"400001", kShenzhen, TransferA, 2, BondKind::None},
        {"420001", kShenzhen, TransferB, 3, BondKind::None},
        {"410001", kShenzhen, TransferHk, 2, BondKind::None},
        {"159901", kMarketUndetermined, None, 3, BondKind::None},
    };
    for (const auto& [code, market, type, decimals, bond] : cases)
        EXPECT_EQ(
            std::tuple(GetCodeClass(code), GetCodeKind(code), GetTradePriceDecimals(code), GetBondKind(code, market)),
            std::tuple(market, type, decimals, bond))
            << code;
}

TEST_F(Rules, TheCentresLongestPrefixDecides)
{
    for (const auto& [prefix, type] : {std::pair{"6", ShenzhenA}, {"60", ShanghaiB}, {"60", ShenzhenB}, {"7", Bank}}) {
        MainSession().codeRules.push_back({.accountType = int8_t(type), .decimals = 3});
        MainSession().codeRules.back().prefix = prefix;
    }
    EXPECT_EQ(GetCodeKind("600000"), ShanghaiB);
    EXPECT_EQ(GetTradePriceDecimals("600000"), 3);
    EXPECT_EQ(GetCodeClass("610000"), kShenzhen);
    EXPECT_EQ(GetCodeClass("730001"), kNoExchangeCode);
    EXPECT_EQ(GetCodeKind("000001"), ShenzhenA);
}

TEST_F(Rules, LimitPrices)
{
    const std::tuple<const char*, const char*, int, float, limit_prices> cases[] = {
        {"浦发", "600000", kShanghai, 10, {11, 9}},
        {"*ST某", "600000", kShanghai, 10, {10.5f, 9.5f}},
        {"N某", "600000", kShanghai, 10, {}},
        {"国债", "010107", kShanghai, 100, {}},
        {"权证", "030001", kShenzhen, 1, {}},
        {"三板", "400001", kShenzhen, 2, {2.1f, 1.9f}},
        {"B股", "900901", kShanghai, 0.555f, {0.611f, 0.5f}},
        {"高价", "600519", kShanghai, 1500.35f, {1650.39f, 1350.32f}}, // half a tick, and the float is a little less
    };
    for (const auto& [name, code, market, close, limits] : cases)
        EXPECT_EQ(GetLimitPrices(name, code, market, close), limits) << name;

    g_hostQuoteFn = [](const char* code, int, int, void* out, int, int, int, int, int, int, int) {
        auto* prices = static_cast<float*>(out);
        prices[1] = prices[0] + 2;
        prices[2] = prices[0] - 2;
        return int(code[0] == '6');
    };
    EXPECT_EQ(GetLimitPrices("", "600000", kShanghai, 10).up, 11);
    InitEnvironment(false);
    EXPECT_EQ(GetLimitPrices("", "600000", kShanghai, 10), (limit_prices{12, 8}));
    EXPECT_EQ(GetLimitPrices("", "000001", kShenzhen, 10).up, 11);
}

TEST_F(Rules, Fees)
{
    SetIni(g_connectCfgPath, "FeeRate", "Fee_SZAG", "0.003");
    SetIni(RemoteSettingsPath(), "STOCKFEE", "STOCKNUM", "2000000000");
    SetIni(RemoteSettingsPath(), "STOCKFEE", "STOCK_1", "600036,0.001,");
    LoadConnectOptions();
    LoadRemoteTradeSettings();
    const std::pair<const char*, fee_rate> cases[] = {
        {"600036", {0.001f, 5}}, {"600000", {0.008f, 5}}, {"900901", {0.007f, 1}},  {"420001", {0.007f, 1}},
        {"000001", {0.003f, 5}}, {"400001", {0.003f, 5}}, {"184688", {0.0025f, 5}}, {"010107", {0.001f, 5}},
        {"730001", {0, 1}},      {"159901", {0.005f, 5}}, {"410001", {0.005f, 5}},
    };
    for (const auto& [code, fee] : cases)
        EXPECT_EQ(GetFeeRate(code, -1), fee) << code;
}

TEST(TradeText, TrimsExpandsAndSplits)
{
    // A price edit has one rule, whatever the page.
    EXPECT_TRUE(ValidateInputText("12.34", InputClass::Decimal, 2));
    EXPECT_FALSE(ValidateInputText("12.345", InputClass::Decimal, 2));
    EXPECT_TRUE(ValidateInputText("12.345", InputClass::Decimal, 3));
    EXPECT_FALSE(ValidateInputText("12a", InputClass::Decimal, 2));
    // Money keeps to cents, also where the centre lifts the limit on a price's decimals.
    g_serverOptions.unlimitedPriceDecimals = true;
    EXPECT_TRUE(ValidateInputText("12.345", InputClass::Decimal, 2));
    for (const auto& [text, fits] : {std::pair{"1000.00", true},
                                     {"1000.5", true},
                                     {"1000.", true},
                                     {"1000.005", false},
                                     {"0.001", false},
                                     {"1e3", false},
                                     {"-5", false},
                                     {"1.2.3", false}})
        EXPECT_EQ(ValidateFixedDecimalText(text, kMoneyDecimals), fits) << text;
    g_serverOptions.unlimitedPriceDecimals = false;
    EXPECT_EQ(ExpandShortCode("036") + ExpandShortCode("0002") + ExpandShortCode("12"), "60003600000212");
    EXPECT_EQ(GetCommaField("a,,c", 3) + GetCommaField("a,,c", 2) + GetCommaField("a", 2), "c");
}

// Money shows yuan and fen, whatever the decimals of the prices that made it.
TEST(TradeText, MoneyHasTwoDecimals)
{
    for (const auto& [amount, shown] : {std::pair{13716.0, "13716.00"},
                                        {8170000.0, "8170000.00"},
                                        {833.0, "833.00"},
                                        {33333.333, "33333.33"},
                                        {1.005 * 1000, "1005.00"},
                                        {0.0, "0.00"},
                                        {-12.5, "-12.50"}})
        EXPECT_EQ(MoneyText(amount), shown) << amount;
}

} // namespace
