// The fields of trading records. A centre's dictionary may list more; any number is a valid FieldId.
#pragma once

#include <cstdint>

enum class FieldId : uint16_t {
    GiveUpQuantity = 98, // a column of the allotment list only; no record carries it
    GroupAccount = 99,

    // Who is asking
    Market = 100,
    MarketName = 101,
    SessionText = 102,
    LoginToken = 110, // given by the login answer and repeated in every request
    Mode = 113,       // what a two-way request is to do: query or change, open or cancel, statement or summary
    Continuation = 114,
    DesignationStatus = 116,
    Account = 120,
    FundAccount = 121,
    CustomerName = 122,
    HolderCode = 123,
    HolderName = 124,
    AccountType = 125,
    StartDate = 126,
    EndDate = 127,
    Phone = 128,
    Email = 129,

    // Orders and trades
    Operation = 130,
    OperationText = 131,
    Currency = 132,
    Unit = 133,
    TradePassword = 134,
    FundPassword = 135,
    NewTradePassword = 136,
    NewFundPassword = 137,
    SecondPassword = 138,
    Code = 140,
    Name = 141,
    OrderDate = 142,
    OrderTime = 143,
    Quantity = 144,
    Price = 145,
    ContractNumber = 146,
    StatusText = 147,
    Text = 149, // a notice, or a line of a statement or an agreement
    TradeDate = 150,
    TradeTime = 151,
    TradedQuantity = 152,
    TradedPrice = 153,
    TradedAmount = 154,
    TradeNumber = 155,
    FrozenQuantity = 160,
    FrozenAmount = 161,
    CancelledQuantity = 162,
    FundsOption1 = 164,
    FundsOption2 = 165,
    OrderKind = 166,
    Cancelled = 167,
    Cancellable = 168,
    AllottedQuantity = 172,
    Seat = 173,
    BoughtQuantity = 174,
    SoldQuantity = 175,
    ShanghaiHolder = 188,
    ShenzhenHolder = 189,
    EtfText = 191,
    EtfNumber = 192,
    SettledAmount = 198,

    // Positions
    HeldQuantity = 200,
    AvailableQuantity = 201,
    CostPrice = 202,
    CurrentPrice = 203,
    Profit = 204,
    MarketValue = 205,
    Commission = 206,
    TransferFee = 207,
    OtherFees = 209,
    StampDuty = 210,
    MaxQuantity = 211,
    CostAmount = 212,
    HoldingKind = 213,
    MaxQuantityAllowed = 214,
    UnsettledQuantity = 215,

    // The login answer
    FundBusiness = 220,
    ClientName = 221,
    AgreementType = 234, // of a statement request: the kind of statement
    InTransit = 280,
    LoginValue = 281,

    // Money
    Balance = 300,
    Available = 301,
    Withdrawable = 302,
    MovedAmount = 303,
    RemainingAmount = 304,
    BusinessName = 306,
    TotalAssets = 310,
    Income = 350,
    Expense = 351,

    // Open-end funds and wealth products
    ProductCode = 391, // of a wealth product, in its list and its holdings
    ReferenceNetValue = 396,
    FundTradable = 397,
    AgreementSigned = 398,
    FundOperation = 400,
    FundCompanyName = 401,
    FundCode = 402,
    FundName = 403,
    FundShares = 404,
    FundAmount = 405,
    NetValue = 406,
    TargetFundCode = 407,
    DividendMethod = 408,
    ReservedDate = 409,
    AvailableFundShares = 410,
    FundFlag = 411,
    FundOrderQuantity = 414,
    CompanyAccount = 417, // the customer's account with the fund company
    FundStatus = 425,
    FundCompany = 426,
    FundAccountState = 442,
    FuturesBusiness = 443,
    DividendMethodText = 445,
    PlanDay = 449,
    OpeningKind = 450,
    DocumentType = 452,
    DocumentNumber = 454,
    Mobile = 455,
    HomePhone = 456,
    Fax = 457,
    Education = 458,
    AnnualIncome = 459,
    WorkPhone = 463,
    ApplicantName = 464,
    Occupation = 465,
    DeliveryWay = 466,
    StatementDelivery = 467,
    LargeRedemption = 468,
    CustomerData = 469,
    Recommender = 485,

    // Credit and futures
    CreditAccount = 500,
    OpenClose = 513,
    Hedge = 514,
    ClosingOrder = 522,
    FuturesUnit = 542, // of a contract's holding answer; its orders name it in the unit field

    // ETFs and baskets
    EtfCode = 601,
    EtfName = 602,
    EtfOperation = 603,
    EtfQuantity = 604,
    BatchNumber = 606,      // of a plain order: the contract number of the order before it in the batch
    SubstitutionFlag = 607, // of an ETF's component: 0 no cash in its place, 1 cash allowed, 2 cash only
    BatchText = 610,
    Strategy = 611,
    StrategyName = 612,
    BasketCode = 613,
    BasketName = 614,
    BasketQuantity = 620, // what the basket holds of a component
    StockQuantity = 621,  // what the account holds of it and may use
    ReservedQuantity = 622,
    BasketLineFlag = 623,
    BasketAmount = 322, // what a basket line costs at its price
    BasketOrderedQuantity = 629,
    BasketOrderedAmount = 630,
    BasketTradedQuantity = 631,
    BasketTradedAmount = 632,
    CancelKey = 718,

    // The security service
    SecurityAccount = 800,
    SecurityCustomerName = 801,
    MustApply = 802,
    PassPhrase = 803,
    NewPassPhrase = 804,
    VerificationCode = 805,
    SecurityLevel = 806, // a level (2 or 4), or the bits of the services in force
    CertificateReady = 810,
    PendingReview = 811,
    HasCertificate = 812, // at login: the account is registered
    CertificateIssuer = 814,
    CertificateStart = 816,
    CertificateEnd = 817,
    CertificateBits = 818,
    CertificateData = 819, // binary
    CertificateUpdate = 826,
    ExpiryWarning = 827,
    DaysLeft = 828,

    // Quotes. The four ladders have five levels each: see QuoteLevel.
    BidVolume = 900,
    BidPrice = 910,
    AskVolume = 920,
    AskPrice = 930,
    LimitUp = 940,
    LimitDown = 941,
    PreviousClose = 946,
    Interest = 948,
    LastPrice = 949,
    HasLimits = 956,

    Address = 950,
    Sex = 952,
    Postcode = 953,

    // Banks
    BankCode = 1101,
    BankName = 1102,
    BankPassword = 1104,
    TransferAmount = 1107,
    TransferDirection = 1108,
    BankBalance = 1109,
    LoginBankSecondCode = 1117,
    LoginBankFirstCode = 1118,
    LoginBankShortField = 1119,
    TransferInPasswordMode = 1120,
    TransferOutPasswordMode = 1121,
    BankOption = 1122,
    BalancePasswordMode = 1123,

    // The protocol's own
    LibraryVersion = 1203,
    ClientType = 1206,
    Position = 1207, // the number of lines that the client already has
    LoginOption = 1212,
};

constexpr int kQuoteLevels = 5;

// QuoteLevel(FieldId::AskPrice, 0) is the best ask.
constexpr FieldId QuoteLevel(FieldId ladder, int level)
{
    return FieldId(int(ladder) + level);
}

// Fields whose values are never logged, and are wiped when a record lets go of them.
constexpr bool IsSecretField(FieldId id)
{
    using enum FieldId;
    return (id >= TradePassword && id <= SecondPassword) || (id >= PassPhrase && id <= VerificationCode) ||
           id == CertificateData || id == BankPassword;
}
