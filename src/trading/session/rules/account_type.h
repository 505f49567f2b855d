// The kinds of account: what one logs in with, and which market a shareholder account or a security belongs to.
#pragma once

#include <QString>

#include <cstdint>

// The values travel in field 125. A centre may send others.
enum class AccountType : int16_t {
    None = -1,
    ShenzhenA = 0,
    ShanghaiA = 1,
    ShenzhenB = 2,
    ShanghaiB = 3,
    ShenzhenBondFutures = 4,
    ShanghaiBondFutures = 5,
    FundAccount = 8,
    CustomerNumber = 9,
    TransferA = 12, // the three boards of the share transfer system
    TransferB = 13,
    TransferHk = 14,
    Bank = 25,
};

// Empty for a number that has no name.
QString AccountTypeName(AccountType type);
// One of the seven types under which securities are held.
bool IsShareholderType(AccountType type);
