// What kind of security a code names.
#pragma once

#include "terminal/core/securities/records.h"

// An additional-market security's kind is its market number.
enum class SecurityKind {
    SzAShare = 0,
    SzWarrant = 1,
    SzTreasuryBond = 2,
    SzCorporateBond = 3,
    SzConvertible = 4,
    SzRepo = 5,
    SzFund = 6,
    SzBShare = 7,
    SzSmeBoard = 8,
    SzOther = 9,
    ShAShare = 10,
    ShWarrant = 11,
    ShTreasuryBond = 12,
    ShCorporateBond = 13,
    ShConvertible = 14,
    ShRepo = 15,
    ShFund = 16,
    ShBShare = 17,
    ShOther = 18,
    SzOpenFund = 19,
    SzThirdBoard = 20,
};

SecurityKind GetSecurityKind(int market, const QString& code);
// SzOther for null.
SecurityKind GetSecurityKind(const stock_code_record* record);

constexpr bool IsAShare(SecurityKind kind)
{
    return kind == SecurityKind::SzAShare || kind == SecurityKind::SzSmeBoard || kind == SecurityKind::ShAShare;
}

constexpr bool IsBShare(SecurityKind kind)
{
    return kind == SecurityKind::SzBShare || kind == SecurityKind::ShBShare;
}

constexpr bool IsWarrant(SecurityKind kind)
{
    return kind == SecurityKind::SzWarrant || kind == SecurityKind::ShWarrant;
}

// Without Shenzhen's listed open-end funds.
constexpr bool IsFund(SecurityKind kind)
{
    return kind == SecurityKind::SzFund || kind == SecurityKind::ShFund;
}

constexpr bool IsTreasuryBond(SecurityKind kind)
{
    return kind == SecurityKind::SzTreasuryBond || kind == SecurityKind::ShTreasuryBond;
}

constexpr bool IsRepo(SecurityKind kind)
{
    return kind == SecurityKind::SzRepo || kind == SecurityKind::ShRepo;
}

constexpr bool IsBondOrRepo(SecurityKind kind)
{
    return (kind >= SecurityKind::SzTreasuryBond && kind <= SecurityKind::SzRepo) ||
           (kind >= SecurityKind::ShTreasuryBond && kind <= SecurityKind::ShRepo);
}

bool IsIndexCode(const QString& code, int market);
bool IsIndexRecord(const stock_code_record* record);
// All but warrants, bonds and repos.
bool IsVolumeInLots(int market, const QString& code);
