// Every business request, field by field as the centre receives it. The numbers here are the protocol's own.
#include "platform/format.h"
#include "practice/servers.h"
#include "support/environment.h"
#include "trading/session/library_lifetime.h"
#include "trading/session/login/login_sequence.h"
#include "trading/session/requester.h"
#include "trading/session/requests/basket_requests.h"
#include "trading/session/requests/fund_requests.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/requests/query_requests.h"
#include "trading/session/requests/service_requests.h"
#include "trading/session/settings/trade_settings.h"

namespace {

constexpr uint16_t kTag = 2345;
constexpr RequestRole kAsks = RequestRole::Query, kActs = RequestRole::Instruction;

const shareholder kHolder{AccountType::ShanghaiB, "H"};

// A row whose every field holds its own id after an "r".
WtLine Row()
{
    WtLine row;
    for (int id = 100; id < 800; ++id)
        row.SetItemValue(FieldId(id), Format("r%d", id));
    return row;
}

class Requests : public testing::Test {
protected:
    void SetUp() override
    {
        const QString home = LayOutInstallation();
        ASSERT_TRUE(servers.Start(home));
        for (int id = 100; id < 4000; id += 2) {
            if (!centre.Options().dictionary.HasStruct(StructId(id)) && !IsSecurityStruct(StructId(id)))
                practice::centre::AddRequest(centre.Options().dictionary, StructId(id));
        }
        ASSERT_TRUE(InitTradeEnvironment({"kqv", home, home + "T0002/", home + "connect.cfg", true}));
        PrepareTradeLogin();
        CLoginSequence login(0, LoginStyle::Interactive);
        login.Start({.credentials = {.account = "10000002", .password = SealPasswordCopy("135790")}});
        ASSERT_TRUE(Eventually([&] { return !login.IsRunning(); }));
        ASSERT_TRUE(CurrentSession().IsLoggedIn());
        CurrentSession().extras.accountOfCompany = {{"CO", "TA"}, {"r426", "TB"}};
    }
    void TearDown() override { UninitTradeEnvironment(); }

    // The request that was just sent; `fields` are those between the common ones at its start and at its end.
    void Check(bool sent, RequestRole role, int structId, int kind, const QString& fields,
               const QString& fundAccount = "10000002")
    {
        SCOPED_TRACE(testing::Message() << "struct " << structId << ", kind " << kind);
        ASSERT_TRUE(sent);
        EXPECT_TRUE(CurrentSession().HasRequest(role));
        ASSERT_TRUE(Eventually([] { return CurrentSession().IsIdle(); }));
        const auto received = centre.Requests(StructId(structId));
        ASSERT_EQ(received.size(), 1u);
        centre.ForgetReceived();

        QStringList items;
        for (const auto& [id, value] : received[0].fields.Items())
            items << Format("%d=%s", id, FromGbk(value));
        const bool security = structId >= 800 && structId <= 816;
        const QString expected =
            Format("%d=10000002 102= 134=135790 1203=%.2f 1206=14 %s 121=%s 110=T10000002 %s", security ? 800 : 120,
                   g_libVersion, fields, fundAccount, security ? "" : "281=1");
        EXPECT_EQ(items.join(' '), expected.simplified());
        EXPECT_EQ(received[0].kind, kind);
        EXPECT_EQ(received[0].tag, kTag);
        EXPECT_EQ(received[0].prefix[1], security);
    }

    practice::Servers servers{{.securities = practice::MarketOptions::kFewestSecurities}};
    practice::TradingCentre& centre = servers.Centre();
};

} // namespace

TEST_F(Requests, Orders)
{
    trade_order order{.holder = {AccountType::ShanghaiA, "H"}, .code = "600000", .price = 10.5, .quantity = 100};
    Check(SendOrder(order, kTag), kActs, 202, 804,
          "130=0 125=1 123=H 140=600000 145=10.50 144=100 166=0 606= 133=0 173=");

    order = {OrderOperation::Exercise, kHolder, "580000", 1.2f, 300, OrderUnit::Sheets, 4, "10000003", "S"};
    g_answerWaitText = "77";
    Check(SendOrder(order, kTag), kActs, 202, 804,
          "130=86 125=3 123=H 140=580000 145=1.200 144=300 166=4 606=77 133=2 173=S", "10000003");
    Check(SendConvertibleBond(order, kTag), kActs, 204, 804, "130=86 125=3 123=H 140=580000 144=300 145=1.200 173=S",
          "10000003");
    order.fundAccount.clear();
    Check(SendEtf1166(order, kTag), kActs, 1166, 804, "130=86 125=3 123=H 140=580000 145=1.200 144=300 166=4 133=2");
    Check(SendEtf1164(order, "T", kTag), kActs, 1164, 912,
          "130=86 125=3 123=H 140=580000 191=T 145=1.200 144=300 133=2");

    order.code = "799999";
    g_answerWaitText = "-1";
    Check(SendOrder(order, kTag), kActs, 202, 804, "130=86 125=3 123=H 140=799999 145=1.20 144=300 166=4 606= 173=S");

    futures_order futures{OrderOperation::Sell, 0, "IF", kHolder, "S", "3.5", 6, 7, 8, "X"};
    Check(SendFuturesOrder(futures, kTag), kActs, 202, 874,
          "130=1 513=0 140=IF 125=3 123=H 173=S 145=3.5 133=7 144=6 514=8 100=3");
    futures.openClose = 2;
    Check(SendFuturesOrder(futures, kTag), kActs, 202, 874,
          "130=1 513=2 140=IF 125=3 123=H 173=S 145=3.5 133=7 144=6 514=8 100=3 522=X");
}

TEST_F(Requests, QuestionsBeforeAnOrder)
{
    Check(RequestQuote(AccountType::ShenzhenB, "C", kTag), kAsks, 102, 808, "125=2 140=C");
    Check(RequestFuturesQuote(7, "C", kTag, kThirdQuoteKind), kAsks, 102, 823, "100=7 140=C");
    Check(RequestFuturesHolding("C", kTag), kAsks, 1124, 873, "140=C");
    Check(Send1136(kHolder, "C", kTag), kAsks, 1136, 889, "125=3 123=H 140=C 130=86");
    Check(SendEtf1162(kHolder, "510050", "T", 2, 9, kTag), kAsks, 1162, 911,
          "125=3 123=H 140=510050 191=T 145=2.000 192=9");

    order_question question{kHolder, "C", OrderOperation::MarginBuy, HoldingKind::Margin, -1, "9.9", "500", "S", 2};
    Check(RequestHoldingOfCode(question, kTag), kAsks, 1124, 803, "125=3 123=H 140=C 130=69 213=88 166=-1");
    Check(RequestMaxQuantity(question, kTag), kAsks, 110, 831,
          "125=3 123=H 140=C 173=S 130=69 949=9.9 301=500 514=2 166=-1 213=88");
    question = {kHolder, "C", OrderOperation::MarketBuy};
    Check(RequestMaxQuantity(question, kTag), kAsks, 110, 831,
          "125=3 123=H 140=C 173= 130=67 949=1 301= 514=0 166=0 213=71");
}

TEST_F(Requests, Queries)
{
    const QString basket = "125=3 123=H 610=T 606=5 113=6 601=K 613=K 130=7 144=Q";
    const std::pair<std::vector<int>, QString> cases[] = {
        {{2106}, ""},
        {{2108, 2112}, "126=11 127=22"},
        {{3012, 3014, 3026, 3070, 3072, 3074}, basket},
        {{3054}, "145=P " + basket},
        {{3016, 3018}, "125=3 123=H 140=C 127=22 126=22 601=K 613=K 606=5 113=6"},
        {{902}, "125=3 123=H 140=C 127=22 126=11 1101=B 132=2"},
        {{1104, 3998}, "125=3 123=H 140=C 127=22 126=11 132=2"},
    };
    for (const auto& [ids, fields] : cases) {
        for (int id : ids) {
            const trade_query query{StructId(id), 200, kHolder, "C", 11, 22, TradeCurrency::HongKongDollar, "B", "K", 5,
                                    "T",          6,   7,       "Q", "P"};
            Check(SendQuery(query, kTag), kAsks, id, 805, "1207=200 " + fields);
        }
    }
    Check(SendQuery({StructId::Positions}, kTag, 99), kAsks, 1114, 99, "1207=0 125=-1 123= 140= 127= 126= 132=-1");
    Check(SendFuturesQuery(StructId::FuturesContracts, 3, kTag), kAsks, 1506, 872, "1207=3");
    Check(Send3012("K", kTag), kAsks, 3012, 885, "601=K 125=1 123=A200000001");

    const auto all = TradeCurrency::All;
    Check(RequestStatement(kHolder, all, kTag), kAsks, 104, 804, "132=-1 125=3 123=H 164=0 165=0");
    Check(RequestStatement(kHolder, all, kTag, {{0, 2}}), kAsks, 104, 884, "132=-1 125=3 123=H 164=0 165=2");
    Check(RequestStatement(kHolder, all, kTag, {{1, 2}}), kAsks, 104, 916, "132=-1 125=3 123=H 164=1 165=2");
    statement_query statement{true, 9, kHolder, TradeCurrency::HongKongDollar, 11, 22};
    Check(ConfirmStatement(statement, kTag), kAsks, 122, 890, "125=3 123=H 113=1 132=2 126=11 127=22 1207=9");
    statement.statementKind = 0;
    Check(ConfirmStatement(statement, kTag), kAsks, 122, 890, "125=3 123=H 113=1 132=2 126=11 127=22 234=0 1207=9");
}

TEST_F(Requests, RowActions)
{
    Check(CancelOrder(Row(), kTag), kActs, 200, 806,
          "125=r125 123=r123 140=r140 146=r146 142=r142 100=r100 173=r173 718=r718");
    Check(Send3006(Row(), kTag), kActs, 3006, 881,
          "125=r125 123=r123 140=r140 606=r606 146=r146 142=r142 100=r100 613=r613");
    Check(Send300(Row(), 50, kTag), kActs, 300, 819, "123=r123 100=1 140=r140 200=50");
    Check(Send300(Row().SetItemValue(FieldId::Code, "003801"), 50, kTag), kActs, 300, 819,
          "123=r123 100=0 140=003801 200=50");
    Check(ChangeCostPrice(Row().SetItemValue(FieldId::Market, 1), -2.5, kTag), kActs, 1128, 858,
          "123=r123 173=r173 140=r140 100=1 202=-2.500");
    Check(SetDefaultFundAccount(kHolder, "10000003", kTag), kActs, 114, 1009, "123=H 125=3", "10000003");

    const QString fund = "402=r402 404=%1 405=r405 426=r426 146=r146 142=r142 131=r131 417=TB";
    Check(CancelFundOrder(Row(), false, kTag), kActs, 2102, 826, fund.arg("r404"));
    Check(CancelFundOrder(Row(), true, kTag), kActs, 2102, 826, fund.arg("r414"));
    Check(CancelFundOrder(Row().SetItemValue(FieldId::FundShares, 0), false, kTag), kActs, 2102, 826, fund.arg("r414"));
}

TEST_F(Requests, Funds)
{
    const fund_subject fund{"F", kHolder, "CO"};
    const char* sizes[] = {"405=A",        "405=A", "404=S", "405=A 409=11", "404=S 409=11", "405=A 409=11 449=28",
                           "405=A 409=11", ""};
    for (int operation = 0; operation < std::ssize(sizes); ++operation) {
        Check(SendFundOrder({FundOperation(operation), fund, "A", "S", 11, 28, 1, "R"}, kTag), kActs,
              operation == 5 ? 2130 : 2100, 804,
              Format("400=%d 402=F 123=H 125=3 468=1 485=R %s 426=CO 417=TA", operation, sizes[operation]));
    }
    Check(SendFund2104(fund, "G", "S", 1, kTag), kActs, 2104, 828, "402=F 407=G 405=S 123=H 125=3 468=1 426=CO 417=TA");
    Check(SetFundDividendMethod(fund, 2, kTag), kActs, 2114, 827, "402=F 426=CO 408=2 123=H 125=3 417=TA");
    Check(SendFund2138(fund, kTag), kAsks, 2138, 904, "402=F 123=H 125=3 426=CO 417=TA");
    Check(SendFund2110("F", kHolder, FundOperation::Redeem, kTag), kAsks, 2110, 866, "402=F 123=H 125=3 400=2");
    Check(Send2156("F", "ZZ", ProductAgreement::Ask, kTag), kAsks, 2156, 1009, "402=F 113=0 426=ZZ 417=");
    Check(Send2156("F", "CO", ProductAgreement::Sign, kTag), kActs, 2156, 1009, "402=F 113=1 426=CO 417=TA");
    Check(RequestFundList(StructId::FundList, kTag), kAsks, 2116, 829, "");
    Check(RequestFundList(StructId::WealthList, kTag), kAsks, 2208, 829, "");
    Check(RequestFundList(StructId::PlanFundList, kTag), kAsks, 2134, 833, "");
    Check(RequestFundInfo(false, kTag), kAsks, 2124, 868, "114=0");
    Check(RequestFundInfo(true, kTag), kAsks, 2124, 882, "114=1");
    Check(OpenFundAccount("CO", {}, {}, kTag), kActs, 2148, 871, "426=CO");
    Check(OpenFundAccount("CO", "H1", "H2", kTag), kActs, 2148, 871, "426=CO 123=H1 122=H2");
}

TEST_F(Requests, TheFundAccountForm)
{
    fund_account_form form{StructId::FundAccountForm,
                           false,
                           {},
                           "company",
                           "opening",
                           "account",
                           kHolder,
                           "fund",
                           "name",
                           "sex",
                           "type",
                           "number",
                           "address",
                           "postcode",
                           "email",
                           "phone",
                           "mobile",
                           "home",
                           "work",
                           "fax",
                           "education",
                           "occupation",
                           "income",
                           "way",
                           "delivery",
                           "large",
                           "data"};
    Check(SendFundAccountForm(form, kTag), kAsks, 2118, 869, "122=李四 113=0");

    form.submit = g_serverOptions.noFundAccountQuery = true;
    form.fundPassword = SealPasswordCopy("pw");
    Check(SendFundAccountForm(form, kTag), kActs, 2118, 869,
          "122=name 135=pw 426=company 950=address 128=phone 129=email 450=opening 417=account 452=type 454=number "
          "455=mobile 456=home 463=work 457=fax 458=education 464=name 459=income 465=occupation 466=way 467=delivery "
          "468=large 469=data 402=fund 952=sex 953=postcode 125=3 123=H 113=1");
}

TEST_F(Requests, EtfsAndBaskets)
{
    const etf_subject etf{EtfOperation::SubscribeWithShares, kHolder, "E", "C"};
    Check(SendEtf3000(etf, "Q", kTag), kActs, 3000, 879, "603=2 125=3 123=H 601=E 140=C 604=Q");
    Check(SendEtf3002(etf, kTag), kAsks, 3002, 880, "603=2 125=3 123=H 601=E 140=C");
    Check(SendEtf2142("F", 1, kHolder, kTag), kActs, 2142, 914, "402=F 408=1 123=H 125=3");
    Check(SendBasketQuery(BasketKind::Etf, AccountType::ShanghaiA, kTag), kAsks, 3008, 886, "125=1");
    Check(SendBasketQuery(BasketKind::Portfolio, AccountType::ShenzhenA, kTag), kAsks, 3050, 886, "125=0");
    Check(SendBasketRequest(BasketKind::Etf, "N", "S", kTag), kActs, 3024, 1008, "606=N 611=S");
    Check(SendBasketRequest(BasketKind::Portfolio, "N", "S", kTag), kActs, 3066, 1008, "606=N 611=S");

    const basket_batch batch{1, "K", "N", "T"};
    basket_row row{"C", 200, 30, kHolder, 0, 4, "P"};
    const QString fields = "130=1 606=N 601=K 613=K 123=H 125=3 623=4 140=C 610=T 611=%1 145=P 144=200 622=30";
    Check(SendBasket3010(batch, row, "S", kTag), kActs, 3010, 887, fields.arg("S"));
    Check(SendBasket3052(batch, row, kTag), kActs, 3052, 887, fields.arg("0"));
    row.strategy = 9;
    Check(SendBasket3010(batch, row, "S", kTag), kActs, 3010, 887, fields.arg("9"));
}

TEST_F(Requests, Services)
{
    const sealed_password one = SealPasswordCopy("one"), two = SealPasswordCopy("two");
    const bank_access bank{"B", one, two, TradeCurrency::HongKongDollar};
    const QString holder = " 125=1 123=A200000001";
    Check(SendBankTransfer(bank, TransferDirection::SecuritiesToBank, "5.5", kTag), kActs, 900, 804,
          "1108=1 1101=B 135=one 1104=two" + holder + " 1107=5.5 132=2");
    Check(RequestBankBalance(bank, kTag), kAsks, 904, 804, "1101=B 135=one 1104=two 132=2");
    Check(ChangeFundPassword(one, two, kTag), kActs, 108, 804, "135=one 137=two" + holder);
    Check(ChangeClientInfo({}, kTag), kAsks, 1130, 859, "113=0" + holder);
    Check(ChangeClientInfo(client_details{"name", "number", "phone", "mobile", "email", "address", "postcode"}, kTag),
          kActs, 1130, 860,
          "113=1 128=phone 129=email 950=address 454=number 122=name 455=mobile 953=postcode" + holder);
    Check(SendService1154(4, kTag), kAsks, 1154, 1001, "125=0 123= 234=4");
    Check(SendService1142(4, AgreementAction::Cancel, kTag), kActs, 1142, 1000, "234=4 113=1 125=0 123=");

    Check(SendSecurityService800({SecurityMode::PassPhrase, one}, kTag), kActs, 800, 2000,
          "801=李四 803=one 805= 806=2");
    Check(SendSecurityService800({SecurityMode::Certificate, {}, "V"}, kTag), kActs, 800, 2007,
          "801=李四 803= 805=V 806=4");
    Check(SendSecurityService802(kTag), kAsks, 802, 2001, "");
    Check(SendSecurityService806(one, two, kTag), kActs, 806, 2003, "803=one 804=two");
    Check(SendSecurityService808(kTag), kAsks, 808, 2006, "");
    Check(SendSecurityService810("V", kTag), kAsks, 810, 2004, "805=V");
    Check(SendSecurityService812(kTag), kActs, 812, 2005, "");
    Check(SendSecurityService816(kTag), kAsks, 816, 2008, "");

    Check(ChangeTradePassword(two, kTag), kActs, 106, 804, "136=two" + holder);
    EXPECT_EQ(centre.Customers()[1].tradePassword, "two");
}
