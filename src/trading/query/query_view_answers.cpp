// How a query page asks, and shows what it is told.

#include "trading/controls/list/query_list_ctrl.h"
#include "trading/query/query_inputs.h"
#include "trading/query/query_view.h"
#include "trading/session/account_lists.h"
#include "trading/session/message_box.h"
#include "trading/session/requester.h"
#include "trading/session/requests/fund_requests.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// These are fetched once for each login.
bool IsFundList(StructId query)
{
    return IsOneOf(query, {StructId::FundList, StructId::PlanFundList, StructId::FundCompanies});
}

QLabel* MakeMoneyLabel(const QString& text, const QString& name = {})
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

} // namespace

void CQueryView::Query()
{
    RunQuery(true);
}

void CQueryView::Requery()
{
    RunQuery(false);
}

void CQueryView::RunQuery(bool byUser)
{
    if (!MayAct())
        return;
    m_askedByUser = byUser;
    if (IsFundList(m_traits.query))
        return QueryFundList();
    if (m_traits.query == StructId::AccountExtras)
        return QueryAccountExtras();

    std::optional<trade_query> query = m_inputs->Read();
    if (!query)
        return;
    ApplyDetailKey(*query);
    if (m_traits.cachesHistory && m_upToDate && *query == m_query)
        return;
    m_query = *query;
    Load([query = *query, tag = Tag()](int position) mutable {
        query.position = position;
        return query.id == StructId::EtfComponents && position == 0 ? Send3012(query.basketCode, tag)
                                                                    : SendQuery(query, tag);
    });
}

void CQueryView::QueryFundList()
{
    const auto& lists = CurrentSession().fundLists;
    if (const auto stored = lists.find(m_traits.query); stored != lists.end() && stored->second.ReceivedLines() > 0) {
        m_loader.SetAnswers(stored->second);
        m_answered = true;
        return ShowList();
    }
    Load([list = m_traits.query, tag = Tag()](int) {
        return list == StructId::FundCompanies ? RequestFundInfo(false, tag) : RequestFundList(list, tag);
    });
}

// The session takes this answer itself, and then posts UM_SHOW_LIST.
void CQueryView::QueryAccountExtras()
{
    CurrentSession().extras.showAtRow = -1;
    EndRequest(*this, !RequestAccountExtras(CurrentSession()));
}

void CQueryView::ShowAccountExtras()
{
    if (m_traits.query != StructId::AccountExtras)
        return;
    CStoredAnswers answers(m_traits.query);
    for (const CWtCommon& page : CurrentSession().extras.pages)
        answers.Append(page);
    m_loader.SetAnswers(std::move(answers));
    m_answered = true;
    ShowList();
}

void CQueryView::Load(const CPagedQuery::Request& request)
{
    m_upToDate = false;
    EndRequest(*this, false);
    if (m_traits.query == StructId::Positions)
        ScheduleRefresh();
    const QPointer self(this);
    if (!m_loader.Start(m_traits.query, request) && self)
        OnRequestEnded();
}

void CQueryView::ScheduleRefresh()
{
    if (g_serverOptions.queryRefreshMinutes <= 0)
        return;
    m_refreshTimer.Start(std::chrono::minutes(g_serverOptions.queryRefreshMinutes), [this] {
        if (!CurrentSession().IsLoggedIn())
            return;
        ScheduleRefresh();
        // Not under a dialog or the cell editor, whose row would vanish.
        if (isVisible() && !QApplication::activeModalWidget() && !m_list->IsEditing())
            Requery();
    });
}

void CQueryView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer || answer->session != g_nKhhIndex)
        return OnRequestEnded();

    if (m_batch.IsRunning()) {
        const QString error = FailureOf(CWtCommon::Decode(answer->data));
        m_batch.OnAnswer(error.isEmpty(), error);
    } else if (answer->kind == kCostPriceKind) {
        OnCostChanged(*answer);
    } else if (answer->kind == kResultKind && m_errorBeforeFunds) {
        OnFunds(*answer);
    } else if (!m_loader.IsLoading()) {
        OnRequestEnded();
    } else if (const std::optional<CPagedQuery::Outcome> outcome = m_loader.OnAnswer(*answer)) {
        OnLoaded(*outcome);
    }
}

void CQueryView::OnRequestEnded()
{
    // It was another request that ended: this page's is still on the line.
    if (!IsReady() && IsSendTokenHeld())
        return;
    if (m_batch.IsRunning())
        return m_batch.OnAnswer(false);
    m_loader.OnRequestEnded();
    StopLoading();
    EndRequest(*this, true);
}

// The last rows and money stay: a query that was not answered says nothing about them.
void CQueryView::StopLoading()
{
    if (!m_loader.IsLoading() && !m_errorBeforeFunds)
        return;
    m_loader.Stop();
    m_errorBeforeFunds.reset();
    ShowList();
    ShowMoney(m_funds);
}

void CQueryView::OnLoaded(const CPagedQuery::Outcome& outcome)
{
    CTradeSession& session = CurrentSession();
    m_upToDate = outcome.complete;
    m_answered = true;
    if (outcome.complete && m_traits.query == StructId::Positions) {
        session.positions = m_loader.Answers();
        session.positionsChanged = false;
    }
    if (outcome.complete && IsFundList(m_traits.query))
        session.fundLists.insert_or_assign(m_traits.query, m_loader.Answers());
    ShowList();

    if (m_traits.showsMoney) {
        const QPointer self(this);
        m_errorBeforeFunds = outcome.error;
        if (RequestStatement(session.holders.Current(), TradeCurrency::All, Tag()) || !self)
            return;
        m_errorBeforeFunds.reset();
        ShowMoney(m_funds);
    }
    // Only the user who asked is told that there is nothing: a list that the page fetched by itself just shows it.
    const bool nothing = outcome.error.isEmpty() && m_list->RowCount() == 0 && m_askedByUser;
    EndWith(nothing ? "没有相应的查询信息!" : outcome.error);
}

void CQueryView::OnFunds(const trade_answer& answer)
{
    const QString earlierError = *std::exchange(m_errorBeforeFunds, std::nullopt);
    const std::optional<CWtCommon> funds = answer.Record(AnswerOf(StructId::Funds));
    const QString error = FailureOf(funds);
    m_funds = error.isEmpty() ? funds : std::nullopt;
    ShowMoney(m_funds);
    EndWith(earlierError.isEmpty() ? error : earlierError);
}

void CQueryView::EndWith(const QString& message)
{
    EndRequest(*this, true);
    if (!message.isEmpty())
        TradeMessageBox(message);
}

void CQueryView::ShowList()
{
    m_list->SetRows(BuildRows(m_traits, m_loader.Answers(), m_columns, m_query.currency, m_summary));
    if (m_list->RowCount() == 0)
        m_summary.summaryOnly = false;
    if (m_summaryButton)
        m_summaryButton->setText(m_summary.summaryOnly ? "还 原" : "汇 总");
    // An empty list that no answer has filled yet is no answer: "共0条" would read as one.
    if (m_list->RowCount() == 0 && !m_answered)
        m_count->setText(m_traits.layout == InputLayout::DateRange ? "请选择日期后查询" : "尚未查询");
    else
        m_count->setText(Format("共%d条", m_list->RowCount()));
    EnableActions(IsReady());
}

void CQueryView::ShowMoney(const std::optional<CWtCommon>& funds)
{
    if (!m_money)
        return;
    while (const std::unique_ptr<QLayoutItem> item{m_money->takeAt(0)})
        delete item->widget();
    const std::vector<money_line> lines =
        funds ? BuildMoneyLines(m_traits, m_loader.Answers(), *funds) : std::vector<money_line>();
    m_list->SetCurrencyTotals(lines, funds && m_traits.fundsAndPositions);

    for (int currency = 0; currency < std::ssize(lines); ++currency) {
        const money_line& line = lines[currency];
        if (std::ranges::none_of(funds->Lines(),
                                 [&](const WtLine& cash) { return cash.Int(FieldId::Currency) == currency; }))
            continue;
        m_money->addWidget(MakeMoneyLabel(line.currency + ':'), currency, 0);
        for (int column = 1; const auto& [label, value] : line.amounts) {
            m_money->addWidget(
                MakeMoneyLabel(label + ':' + line.Field(value).trimmed(), Format("money%d_%d", currency, column)),
                currency, column);
            m_money->setColumnStretch(column++, 1);
        }
    }
}
