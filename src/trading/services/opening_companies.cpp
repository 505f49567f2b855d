#include "trading/services/opening_companies.h"

#include "platform/gbk.h"
#include "trading/controls/trade_dialog.h"
#include "trading/session/requester.h"
#include "trading/session/requests/fund_requests.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QPointer>

namespace {

constexpr size_t kMaxCompanies = 100;
constexpr int kMaxCodeWidth = 19;
constexpr int kMaxNameWidth = 99;

} // namespace

bool RequestOpeningCompanies(uint16_t tag)
{
    CurrentSession().openingCompanies.clear();
    return RequestFundInfo(true, tag);
}

namespace {

enum class CompanyListStep { Complete, Continuing, Refused };

CompanyListStep TakePage(CTradeView& page, const trade_answer& answer)
{
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::FundCompanies));
    if (!record)
        return CompanyListStep::Complete;
    if (!record->Succeeded()) {
        TradeMessageBox(record->GetErrmsg());
        return CompanyListStep::Refused;
    }
    std::vector<fund_company>& companies = g_sessions.at(answer.session).openingCompanies;
    for (const WtLine& line : record->Lines()) {
        if (companies.size() < kMaxCompanies)
            companies.push_back({LeftGbk(line.GetItemValueFromID(FieldId::FundCompany), kMaxCodeWidth),
                                 LeftGbk(line.GetItemValueFromID(FieldId::FundCompanyName), kMaxNameWidth)});
    }
    if (record->GetReturnNo() != CWtCommon::kMoreLines)
        return CompanyListStep::Complete;
    const trade_message question{"记录太多,是否继续查询未完记录?", "提示", TradeButtons::YesNo, PromptIcon::Question};
    if (!AskUser(&page, question) || !RequestFundInfo(true, page.Tag()))
        return CompanyListStep::Complete;
    return CompanyListStep::Continuing;
}

} // namespace

bool TakeCompanyPage(CTradeView& page, const trade_answer& answer)
{
    const QPointer self(&page);
    const CompanyListStep step = TakePage(page, answer);
    if (!self || step == CompanyListStep::Continuing)
        return false;
    // A refused list leaves the page ready too, so that the user may try again.
    EndRequest(page, true);
    return step == CompanyListStep::Complete && answer.session == g_nKhhIndex;
}

void FillCompanyCombo(QComboBox& combo, const std::function<bool(const QString& code)>& listed)
{
    combo.clear();
    const std::vector<fund_company>& companies = CurrentSession().openingCompanies;
    for (size_t place = 0; place < companies.size(); ++place) {
        if (listed(companies[place].code))
            combo.addItem(companies[place].code + ' ' + companies[place].name, int(place));
    }
}

QString ChosenCompany(const QComboBox& combo)
{
    const std::vector<fund_company>& companies = CurrentSession().openingCompanies;
    const int place = combo.currentIndex() < 0 ? -1 : combo.currentData().toInt();
    return place >= 0 && size_t(place) < companies.size() ? companies[place].code : QString();
}
