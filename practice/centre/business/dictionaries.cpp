#include "practice/centre/business/dictionaries.h"

#include "platform/format.h"

namespace practice::centre {

namespace {

using enum FieldId;
using Type = FieldType;

constexpr uint16_t kTradeBuildNo = 11;
constexpr uint16_t kSecurityBuildNo = 3;

enum Use { kShown, kHidden, kCached };

struct FieldRow {
    FieldId id;
    Type type;
    const char* title;
    Use use = kShown;
};

constexpr FieldRow kFields[] = {
    {Market, Type::Choice, "交易所代码", kHidden},
    {FundAccount, Type::Account, "资金帐号"},
    {HolderCode, Type::Account, "股东代码"},
    {HolderName, Type::Text, "股东姓名"},
    {AccountType, Type::Choice, "帐号类别", kHidden},
    {Operation, Type::Choice, "买卖方向", kHidden},
    {OperationText, Type::Text, "买卖标志"},
    {OpenClose, Type::Choice, "开平"},
    {Hedge, Type::Choice, "投保"},
    {Currency, Type::Choice, "币种"},
    {Code, Type::Code, "证券代码"},
    {Name, Type::Text, "证券名称"},
    {OrderDate, Type::Date, "委托日期"},
    {OrderTime, Type::Time, "委托时间"},
    {Quantity, Type::Quantity, "委托数量"},
    {Price, Type::Price, "委托价格"},
    {ContractNumber, Type::Account, "合同编号"},
    {StatusText, Type::Text, "状态说明"},
    {Text, Type::Text, "说明"},
    {TradeDate, Type::Date, "发生日期"},
    {TradeTime, Type::Time, "发生时间"},
    {TradedQuantity, Type::Quantity, "成交数量"},
    {TradedPrice, Type::Price, "成交价格"},
    {TradedAmount, Type::Amount, "成交金额"},
    {FrozenQuantity, Type::Quantity, "冻结数量"},
    {FrozenAmount, Type::Amount, "冻结金额"},
    {CancelledQuantity, Type::Quantity, "撤单数量"},
    {Cancelled, Type::Choice, "撤单标志", kHidden},
    {Cancellable, Type::Choice, "可撤标志", kHidden},
    {AllottedQuantity, Type::Quantity, "中签数量"},
    {Seat, Type::Account, "席位代码", kHidden},
    {HeldQuantity, Type::Quantity, "证券数量"},
    {AvailableQuantity, Type::Quantity, "可卖数量"},
    {CostPrice, Type::Price, "成本价"},
    {CurrentPrice, Type::Price, "当前价"},
    {Profit, Type::Amount, "浮动盈亏"},
    {MarketValue, Type::Amount, "最新市值"},
    {Commission, Type::Amount, "佣金"},
    {StampDuty, Type::Amount, "印花税"},
    {HoldingKind, Type::Choice, "持仓类别", kHidden},
    {UnsettledQuantity, Type::Quantity, "今买数量"},
    {InTransit, Type::Amount, "在途资金"},
    {LoginValue, Type::Integer, "柜台节点", kCached},
    {Balance, Type::Amount, "资金余额"},
    {Available, Type::Amount, "可用资金"},
    {MovedAmount, Type::Amount, "发生金额"},
    {BusinessName, Type::Text, "业务名称"},
    {TotalAssets, Type::Amount, "总资产"},
    {FundCompanyName, Type::Text, "基金公司名称"},
    {FundCode, Type::Code, "基金代码"},
    {ProductCode, Type::Code, "产品代码"},
    {FundName, Type::Text, "基金名称"},
    {FundShares, Type::Quantity, "基金份额"},
    {FundAmount, Type::Amount, "委托金额"},
    {NetValue, Type::Price, "基金净值"},
    {AvailableFundShares, Type::Quantity, "可用份额"},
    {FundFlag, Type::Choice, "开户标志", kHidden},
    {CompanyAccount, Type::Account, "基金帐户"},
    {FundStatus, Type::Choice, "基金状态", kHidden},
    {FundCompany, Type::Code, "基金公司代码"},
    {BankCode, Type::Code, "银行代码"},
    {BankName, Type::Text, "银行名称"},
    {TransferAmount, Type::Amount, "转帐金额"},
    {PreviousClose, Type::Price, "昨结算价"},
    {FuturesUnit, Type::Integer, "交易单位"},
    {BasketCode, Type::Code, "组合代码"},
    {BasketName, Type::Text, "组合名称"},
    {BatchNumber, Type::Account, "批次号", kHidden},
    {BatchText, Type::Text, "批次说明", kHidden},
    {Strategy, Type::Choice, "价格策略"},
    {StrategyName, Type::Text, "策略名称"},
    {StockQuantity, Type::Quantity, "库存数量"},
    {BasketQuantity, Type::Quantity, "篮子数量"},
    {ReservedQuantity, Type::Quantity, "保留数量"},
    {SubstitutionFlag, Type::Choice, "替代标志"},
    {BasketLineFlag, Type::Choice, "组合标志", kHidden},
    {BasketAmount, Type::Amount, "委托金额"},
    {BankBalance, Type::Amount, "银行余额"},
    {Phone, Type::Text, "联系电话"},
    {Mobile, Type::Text, "手机号码"},
    {Postcode, Type::Text, "邮政编码"},
    {Address, Type::Text, "通讯地址"},
    {Email, Type::Text, "电子邮件"},
    {DocumentNumber, Type::Text, "证件号码", kHidden},
    {StatementDelivery, Type::Choice, "对帐单寄送", kHidden},
    {Education, Type::Choice, "学历", kHidden},
    {Occupation, Type::Choice, "职业", kHidden},
    {Sex, Type::Choice, "性别", kHidden},
    {CustomerData, Type::Text, "客户资料", kHidden},
    {TransferInPasswordMode, Type::Integer, "转入密码方式", kHidden},
    {TransferOutPasswordMode, Type::Integer, "转出密码方式", kHidden},
    {BalancePasswordMode, Type::Integer, "余额密码方式", kHidden},
};

// The answers that a client shows as lists, each under its request.
std::map<StructId, std::vector<FieldId>> Columns()
{
    using S = StructId;
    // A futures order is told by its contract's code, its direction, 开平 and 投保, which other orders leave empty.
    const std::vector orders = {OrderDate,         OrderTime,  Code,           Name,       Operation,   OperationText,
                                OpenClose,         Hedge,      Price,          Quantity,   TradedPrice, TradedQuantity,
                                CancelledQuantity, StatusText, ContractNumber, HolderCode, AccountType, Market,
                                Cancellable,       Seat};
    const std::vector trades = {TradeDate,     TradeTime,      Code,       Name,        Operation,
                                OperationText, OpenClose,      Hedge,      TradedPrice, TradedQuantity,
                                TradedAmount,  ContractNumber, HolderCode, AccountType};
    const std::vector funds = {FundCode, FundName, NetValue, FundCompany, FundStatus, FundFlag};
    const std::vector fundOrders = {OrderDate,  FundCode,   FundName,       Operation,   OperationText, FundAmount,
                                    FundShares, StatusText, ContractNumber, FundCompany, Cancelled};
    return {
        {S::Funds, {Currency, Balance, Available, FrozenAmount, InTransit, TotalAssets}},
        {S::Statement, {Text}},
        {S::BankTransfers,
         {TradeDate, TradeTime, BankCode, BankName, BusinessName, TransferAmount, Currency, StatusText}},
        {S::BankList, {BankCode, BankName, TransferInPasswordMode, TransferOutPasswordMode, BalancePasswordMode}},
        {S::ClientInfo, {Phone, Mobile, Postcode, Address, Email}},
        {S::FundAccountForm,
         {Address, DocumentNumber, Email, Phone, Mobile, Postcode, StatementDelivery, Education, Occupation, Sex,
          CustomerData}},
        {S::CancellableOrders, orders},
        {S::TodayOrders, orders},
        {S::HistoryOrders, orders},
        {S::TodayTrades, trades},
        {S::HistoryTrades, trades},
        {S::Positions,
         {Code, Name, HeldQuantity, AvailableQuantity, CostPrice, CurrentPrice, MarketValue, Profit, FrozenQuantity,
          UnsettledQuantity, HolderCode, FundAccount, AccountType, Market, Seat, HoldingKind}},
        {S::MoneyHistory,
         {TradeDate, BusinessName, Code, Name, MovedAmount, Commission, StampDuty, Currency, HolderCode}},
        {S::HolderList, {HolderCode, HolderName, AccountType, FundAccount, Seat}},
        {S::Allotments, {Code, Name, AllottedQuantity, Price, TradeDate, HolderCode, AccountType}},
        {S::FundShares,
         {FundCode, FundName, FundShares, AvailableFundShares, NetValue, MarketValue, Profit, FundCompany}},
        {S::FundOrders, fundOrders},
        {S::TodayFundOrders, fundOrders},
        {S::WealthOrders, fundOrders},
        {S::TodayWealthOrders, fundOrders},
        {S::FundList, funds},
        {S::WealthList, {ProductCode, FundName, NetValue, FundCompany, FundStatus, FundFlag}},
        {S::WealthShares,
         {ProductCode, FundName, FundShares, AvailableFundShares, NetValue, MarketValue, Profit, FundCompany}},
        {S::PlanFundList, funds},
        {S::FundCompanies, {FundCompany, FundCompanyName, FundFlag}},
        {S::AccountExtras, {FundCompany, FundCompanyName, CompanyAccount}},
        {S::CreditPositions,
         {Code, Name, HeldQuantity, AvailableQuantity, HolderCode, FundAccount, AccountType, Market, Seat}},
        {S::FuturesContracts, {Code, Name, Market, FuturesUnit, PreviousClose}},
        {S::FuturesPositions, {Code, Name, Operation, OperationText, HeldQuantity, UnsettledQuantity, CostPrice}},
        {S::PortfolioComponents,
         {BasketCode, Code, Name, Operation, Price, Quantity, BasketAmount, HolderCode, AccountType, Strategy,
          BasketLineFlag}},
        {S::PortfolioCodes, {BasketCode, BasketName, Market}},
        {S::EtfStrategies, {Strategy, StrategyName}},
        {S::EtfBasketCodes, {BasketCode, BasketName}},
        // An ETF's components; within a batch of its basket, with what each line orders.
        {S::EtfComponents,
         {BasketCode, Code, Name, StockQuantity, BasketQuantity, ReservedQuantity, Quantity, Price, Strategy,
          SubstitutionFlag, Operation, HolderCode, AccountType, BasketLineFlag}},
        {S::SubscriptionOrders,
         {OrderDate, Code, Name, FundAmount, StatusText, ContractNumber, HolderCode, AccountType, Market}},
    };
}

// A client builds only requests that the dictionary lists. These have no columns.
constexpr StructId kOtherRequests[] = {
    StructId::Login,
    StructId::Quote,
    StructId::ChangeTradePassword,
    StructId::ChangeFundPassword,
    StructId::MaxQuantity,
    StructId::AccountInfo,
    StructId::DefaultFundAccount,
    StructId::CancelOrder,
    StructId::Order,
    StructId::GiveUpAllotment,
    StructId::HoldingOfCode,
    StructId::ChangeCostPrice,
    StructId::WarrantInfo,
    StructId::CancelFundOrder,
    StructId::CancelSubscription,
    StructId::FundInfo,
    StructId::FundOrder,
    StructId::FundConversion,
    StructId::SetDividendMethod,
    StructId::DividendMethod,
    StructId::ProductAgreement,
    StructId::ConvertibleBond,
    StructId::PortfolioSummary,
    StructId::Portfolios,
    StructId::EtfSubscription,
    StructId::EtfSubscriptionInfo,
    StructId::PortfolioOrder,
    StructId::PortfolioBatch,
    StructId::EtfBasketOrder,
    StructId::EtfBaskets,
    StructId::EtfBatch,
    StructId::AgreementText,
    StructId::Agreement,
    StructId::BankTransfer,
    StructId::BankBalance,
};

constexpr StructId kSecurityRequests[] = {
    StructId::SecurityApply,   StructId::SecurityStatus,      StructId::SecurityInfo,    StructId::ChangePassPhrase,
    StructId::QueryPassPhrase, StructId::DownloadCertificate, StructId::ConfirmDownload, StructId::UpdateCertificate,
};

struct Function {
    StructId id;
    const char* name;
};

constexpr Function kFunctions[] = {
    {StructId::Funds, "资金余额"},
    {StructId::Positions, "股份查询"},
    {StructId::CancellableOrders, "撤单查询"},
    {StructId::TodayOrders, "当日委托"},
    {StructId::TodayTrades, "当日成交"},
    {StructId::HistoryOrders, "历史委托"},
    {StructId::HistoryTrades, "历史成交"},
    {StructId::MoneyHistory, "资金流水"},
    {StructId::Allotments, "中签查询"},
    {StructId::Statement, "对帐单"},
    {StructId::BankTransfers, "转帐查询"},
    {StructId::BankTransfer, "银证转帐"},
    {StructId::BankBalance, "银行余额"},
    {StructId::ChangeTradePassword, "修改交易密码"},
    {StructId::ChangeFundPassword, "修改资金密码"},
    {StructId::ClientInfo, "客户资料"},
    {StructId::FundOrders, "基金委托查询"},
    {StructId::FundList, "基金信息"},
    {StructId::SetDividendMethod, "基金分红设置"},
    {StructId::FundCompanies, "基金公司"},
    {StructId::AccountExtras, "基金帐户"},
    {StructId::WealthOrders, "理财委托查询"},
    {StructId::CreditPositions, "信用股份查询"},
    {StructId::FuturesPositions, "期货持仓"},
};

FieldAlignment AlignmentOf(Type type)
{
    const bool isNumber = type >= Type::Integer && type <= Type::Ratio;
    return isNumber ? FieldAlignment::Right : FieldAlignment::Centre;
}

} // namespace

void AddRequest(CWtDict& dictionary, StructId id, const std::vector<FieldId>& columns)
{
    dictionary.AddStruct(id);
    dictionary.AddStruct(AnswerOf(id), columns);
}

const CWtDict& TradeDictionary()
{
    static const CWtDict dictionary = [] {
        CWtDict made;
        made.SetBuildNo(kTradeBuildNo);
        for (const FieldRow& row : kFields)
            made.AddField({row.id, row.type, AlignmentOf(row.type), row.title, row.use != kShown, row.use == kCached});
        for (const auto& [id, columns] : Columns())
            AddRequest(made, id, columns);
        for (StructId id : kOtherRequests)
            AddRequest(made, id);
        return made;
    }();
    return dictionary;
}

const CWtDict& SecurityDictionary()
{
    static const CWtDict dictionary = [] {
        CWtDict made;
        made.SetBuildNo(kSecurityBuildNo);
        for (StructId id : kSecurityRequests)
            AddRequest(made, id);
        return made;
    }();
    return dictionary;
}

Profile DefaultRemoteSettings()
{
    Profile settings;
    settings.SetInt("TOTAL", "WTGN", int(std::size(kFunctions)));
    for (int number = 1; const Function& function : kFunctions)
        settings.SetText("TOTAL", Format("WTGN_%02d", number++), Format("%d,%s,0", function.id, function.name));
    settings.SetInt("GZ", "SZGZDW", 0);
    settings.SetInt("GZ", "SHGZDW", 1);
    settings.SetInt("WTFUNC", "XGCBJ", 1);
    settings.SetInt("WTFUNC", "QZJY", 1);
    settings.SetInt("WTFUNC", "ZGHS", 1);
    settings.SetInt("WTFUNC", "YMD", 1);
    settings.SetInt("WTFUNC", "ZDJY", 1);
    settings.SetInt("WTFUNC", "KTQX", 1);
    settings.SetInt("WTFUNC", "KFSJJKH", 1);
    settings.SetInt("WTFUNC", "LOF", 1);
    settings.SetInt("WTFUNC", "ETFGPRG", 1);
    settings.SetInt("WTFUNC", "KFSJJYYRG", 1);
    settings.SetText("WTCONTROL", "protocolname", "创业板交易协议,风险警示股票协议,");
    return settings;
}

} // namespace practice::centre
