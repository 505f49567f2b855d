// What is known about the issuer of a security: its accounts, its earlier names and the themes it belongs to.
#pragma once

#include "practice/market/security.h"

#include <QStringList>

#include <optional>

namespace practice {

// Shares in ten thousands and money in ten thousand yuan.
struct Accounts {
    int reportDate = 0; // on which it was published
    int months = 12;    // that it covers
    double totalShares = 0;
    double tradableShares = 0;
    double assets = 0;
    double netAssets = 0;
    double revenue = 0;
    double netProfit = 0;

    double EarningsPerShare() const { return totalShares > 0 ? netProfit / totalShares : 0; }
    double NetAssetsPerShare() const { return totalShares > 0 ? netAssets / totalShares : 0; }
};

// The latest report by that date. A security without a company has only its share counts.
Accounts AccountsOf(const Security& security, int date);

struct FormerName {
    QString name;
    int until = 0;
    QString reason;
};
std::optional<FormerName> FormerNameOf(const Security& security);

const QStringList& Themes();
bool HasTheme(const Security& security, int theme);

} // namespace practice
