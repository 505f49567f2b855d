// What the library knows of one logged-in account. It outlasts the connection, so that a re-login can restore it.
#pragma once

#include "libs/trade_records/record.h"
#include "platform/gbk.h"
#include "trading/session/answers/stored_answers.h"
#include "trading/session/files/account_files.h"
#include "trading/session/rules/account_type.h"
#include "trading/session/sealed_password.h"

#include <QHash>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// The centre's rule for the codes that start with a prefix.
#pragma pack(push, 1)
struct code_prefix_rule {
    int8_t accountType;
    char unused1[17];
    GbkText<8> prefix;
    uint8_t decimals;
    char unused2[12];
    int8_t bondClass;
    char unused3[8];
};
#pragma pack(pop)
static_assert(sizeof(code_prefix_rule) == 48);

// What the user logged in with.
struct login_credentials {
    AccountType type = AccountType::FundAccount;
    QString account;
    sealed_password password;   // a password change replaces it
    sealed_password passPhrase; // only of a login in that security mode
    int bankIndex = -1;         // in g_branchConfig.banks
};

// The values are also the bits of the security services.
enum class SecurityMode { VerificationCode = 1, PassPhrase = 2, Certificate = 4 };

struct security_state {
    bool centreHasService = false;
    int servicesOffered = 0; // bits
    int servicesInForce = 0; // bits; kept by the security-service page
    int requiredLevel = 0;
    bool mustApply = false;
    bool certificateReady = false; // to be downloaded
    bool registered = false;
    bool certificateUpdate = false;
    bool expiryWarning = false;
    int daysLeft = 0;
    bool certificateExpiring = false;

    // The account may use nothing but the security-service page.
    bool IsRestricted() const { return mustApply || certificateReady; }
};

enum class ListState { NotLoaded, Loading, Loaded };

struct holder_entry {
    QString name;
    QString code;
    AccountType type = AccountType::None;
    int designation = 0;
    QString fundAccount;
    QString seat;
};

struct holder_list {
    ListState state = ListState::NotLoaded;
    std::vector<holder_entry> entries;
    std::vector<holder_entry> arriving; // the pages of a fetch that is under way
    // The holder code to use for each type that the account has.
    std::map<AccountType, QString> defaults;
    // The entry that the pages work with.
    int current = 0;

    // An empty entry when there is none.
    holder_entry Current() const { return size_t(current) < entries.size() ? entries[current] : holder_entry(); }
    // Some market has more than one holder, so that batch orders make sense.
    bool HasSeveralOfOneType() const;
};

struct bank_entry {
    QString code;
    QString name;
    int transferInPasswordMode = 0;
    int transferOutPasswordMode = 0;
    int option = -1;
    int balancePasswordMode = -1;
};

struct bank_list {
    ListState state = ListState::NotLoaded;
    std::vector<bank_entry> entries;
};

// The customer's accounts with the fund companies.
struct account_extras {
    ListState state = ListState::NotLoaded;
    std::vector<CWtCommon> pages;
    QHash<QString, QString> accountOfCompany;
    // Set by a page that wants UM_SHOW_LIST, with this row, and UM_REQUEST_ENDED once they are loaded.
    std::optional<int> showAtRow;
};

struct fund_company {
    QString code;
    QString name;
};

struct trade_account {
    login_credentials login;

    // From the server information.
    uint32_t session_id = 0; // kept on a re-login
    uint16_t branch_no = 0;
    QString branchName;
    QString brokerId;
    std::vector<code_prefix_rule> codeRules;
    security_state security;

    // From the login answer.
    QString account; // as the centre names it; safe in a file name
    AccountType serverAccountType = AccountType::None;
    QString loginToken;
    QString clientName;
    QString customerName;
    QStringList furtherAccounts; // the customer's fund accounts
    QString fundAccount;         // the one of them that requests name; at first the first
    int loginValue = 0;
    int loginOption = 0;
    int fundFlag = 0;
    bool fundBusiness = false;
    bool futuresBusiness = false;
    bool futuresOnly = false;
    bool creditAccount = false;
    bool maxQuantityAllowed = false;

    // From the login information.
    uint8_t rights = 0;

    CWtDict tradeDict;
    CWtDict securityDict;
    uint16_t dict_build = 0;
    uint16_t security_dict_build = 0;
    CWtCache cache;
    account_caches caches;

    holder_list holders;
    bank_list banks;
    account_extras extras;
    // The companies with which the customer may open a fund or product account, as the opening pages fetched them.
    std::vector<fund_company> openingCompanies;

    // Answers that outlast their page.
    CStoredAnswers positions{StructId::Positions};
    bool positionsChanged = false;                // by an order or a cancellation since they were fetched
    std::map<StructId, CStoredAnswers> fundLists; // by their query

    // The account box's text for this account, which every request names: the fund account chosen there, or the
    // account itself where the centre named no others.
    const QString& AccountText() const { return fundAccount.isEmpty() ? account : fundAccount; }
};
