// The pages of open-end funds and wealth products. One row of kFundModes says what a page shows, checks, confirms
// and sends; the order itself is one fund_ticket, from which both the confirmation and the request are made.
#pragma once

#include "trading/pages/page_ids.h"
#include "trading/session/answers/stored_answers.h"
#include "trading/session/requests/fund_requests.h"

#include <QDateTime>

#include <optional>
#include <span>

enum class FundInput { Amount, Shares, DividendMethod, Conversion };

struct fund_mode {
    PageId page;
    const char* title;         // of its item in the function tree, and of its results
    const char* operationName; // "操作类别: ..." of the confirmation
    FundInput input;
    FundOperation operation; // of an amount or shares
    StructId list;           // shown on the right: a list of funds, or the holdings
    const char* sizeName;    // of the amount or the shares, in the checks' texts
    const char* sizeLabel;   // in the confirmation
    const char* sizeCaption; // of the input
    bool booked = false;     // takes a date
    bool wealth = false;     // a wealth product: named by its product code

    bool ListsHoldings() const { return list == StructId::FundShares || list == StructId::WealthShares; }
    // Heads the list's printout.
    const char* ListTitle() const;
};

extern const std::span<const fund_mode> kFundModes;
// Null for a page that is none of them.
const fund_mode* FindFundMode(PageId page);

// What the centre's settings and the edition make of the pages.
struct fund_page_options {
    bool edition1 = false;
    bool dividendOnOrder = false; // a subscription or purchase chooses its dividend method
    bool largeRedemption = false; // a redemption says what becomes of a part that cannot be redeemed
    bool conversionList = false;  // the conversion offers the company's other funds
    bool showsCurrentMethod = false;
};
fund_page_options CurrentFundPageOptions();

bool TakesRecommender(const fund_mode& mode, const fund_page_options& options);
// Besides the dividend method page itself.
bool ChoosesDividend(const fund_mode& mode, const fund_page_options& options);
bool ChoosesLargeRedemption(const fund_mode& mode, const fund_page_options& options);
QStringList LargeRedemptionChoices(bool edition1);

// The configured methods, at most 16 of at most 20 characters, or else "红利转投" and "现金分红". A method's index
// is what the request sends.
QStringList DividendMethodNames(int count, const QString& names);

struct fund_form_input {
    QString code;
    bool codeFits = true;
    QString targetCode;
    QString size; // the amount, the shares or the shares to convert, as typed
    bool sizeFits = true;
    QString available; // as shown: the funds, or the held shares
    bool methodChosen = true;
    QDateTime date; // of a booking
    QDateTime now;
};

struct fund_refusal {
    enum class Input { Code, Target, Size, Date, Method } input;
    QString text;
    bool missing = false; // else invalid
};

struct fund_check {
    std::optional<fund_refusal> refusal;
    QString warning; // for the end of the confirmation, empty when none
};
fund_check CheckFundInput(const fund_mode& mode, const fund_form_input& input);

// An order as the user confirms it.
struct fund_ticket {
    const fund_mode* mode = nullptr;
    fund_subject fund;
    QString name;
    QString size;
    QString targetCode;
    int method = 0;
    QString methodName;
    bool dividendChoice = false; // the method follows an accepted subscription or purchase
    QDate date;
    int largeRedemption = 0;
    QString largeRedemptionText; // empty where it is not chosen
    std::optional<QString> recommender;
    QString warning;
};
QString FundConfirmationText(const fund_ticket& ticket);
// Of an amount or shares.
fund_order MakeFundOrder(const fund_ticket& ticket);
// The page's own request: an order, a dividend method or a conversion. False when nothing was sent.
bool SendFundTicket(const fund_ticket& ticket, uint16_t tag);

// The code of a line of the mode's list.
QString FundCodeOfLine(const fund_mode& mode, const WtLine& line);
// Of that code, in the holdings shown.
double HeldFundShares(const fund_mode& mode, const CStoredAnswers& holdings, const QString& code);

struct fund_list_filter {
    bool edition1 = false;
    QString wealthCompanies;   // comma-separated
    QString excludedCompanies; // likewise
};
bool ShowsFundLine(const fund_mode& mode, const WtLine& line, const fund_list_filter& filter);
