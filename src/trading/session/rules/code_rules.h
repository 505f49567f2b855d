// What a security code tells: market, shareholder type, price decimals and kind. The rules that the current account's
// centre delivered decide; where none matches, the exchanges' customary prefixes do.
#pragma once

#include "trading/session/rules/account_type.h"

#include <QString>

// Markets, as the quote programs and field 100 number them.
constexpr int kShenzhen = 0;
constexpr int kShanghai = 1;
// Further results of GetCodeClass.
constexpr int kMarketUndetermined = 2; // both exchanges have such codes: ask the user
constexpr int kNoExchangeCode = -1;

enum class BondKind { None = -1, Treasury = 0, Corporate = 1, Convertible = 2, Repo = 3 };

enum class TradeSecurityKind {
    SzAShare,
    SzWarrant,
    SzTreasury,
    SzBond,
    SzConvertible,
    SzRepo,
    SzFund,
    SzBShare,
    SzGrowth,
    SzOther,
    ShAShare,
    ShWarrant,
    ShTreasury,
    ShBond,
    ShConvertible,
    ShRepo,
    ShFund,
    ShBShare,
    ShOther,
    SzListedFund,
    TransferBoard,
};

// kShenzhen, kShanghai, kMarketUndetermined or kNoExchangeCode.
int GetCodeClass(const QString& code);
// The type of shareholder account that trades the code.
AccountType GetCodeKind(const QString& code);
int GetTradePriceDecimals(const QString& code);
BondKind GetBondKind(const QString& code, int market);
// For another market, the market's number itself.
TradeSecurityKind GetTradeSecurityKind(int market, const QString& code);
