// The account's custom portfolios: named lists of securities, each member with the shareholder to trade it under,
// kept in an INI file of the account. Sections and member slots keep their numbers for good: a deleted one is left
// empty, and a new one takes the next number.
#pragma once

#include "trading/session/rules/account_type.h"

#include <QString>

#include <vector>

// A portfolio's code, name and short name, and a member's code and name, are kept as this many GBK bytes.
constexpr int kPortfolioTextWidth = 8;

struct portfolio_record {
    int section = 0; // of ZSDM_<section>
    QString code;
    QString name;
    QString shortName;
    QString date; // yyyymmdd
    int strategy = 0;
    int slotCount = 0; // slots ever used
};

struct portfolio_member {
    int slot = 0; // of CFDM_<slot>
    QString code;
    QString name;
    QString holderCode;
    AccountType holderType = AccountType::None;
};

// wt_cache/zdyzht<account>.ini
QString PortfolioFilePath(const QString& account);

// Each call reads the file afresh, and each change writes it at once. A missing file holds no portfolio.
class CPortfolioFile {
public:
    explicit CPortfolioFile(QString path) : m_path(std::move(path)) {}

    std::vector<portfolio_record> Portfolios() const;
    std::optional<portfolio_record> Find(const QString& code) const;
    std::vector<portfolio_member> Members(int section) const;

    // Each returns false when the file could not be written.
    // A new portfolio with its first member.
    bool AddPortfolio(const portfolio_record& portfolio, const portfolio_member& first);
    bool AddMember(int section, const portfolio_member& member);
    bool DeletePortfolio(int section);
    bool DeleteMember(int section, int slot);
    bool DeleteAll();

private:
    QString m_path;
};
