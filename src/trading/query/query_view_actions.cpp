// What a query page does with its rows. Every request takes its fields from the answer's line, never from the cells.

#include "platform/desktop.h"
#include "platform/profile.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_host.h"
#include "trading/query/cancel_texts.h"
#include "trading/query/query_view.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/session/trade_session.h"

#include <QUrl>

namespace {

using F = FieldId;

constexpr int kCodeLength = 6;

// The row whose details were opened last.
struct detail_key {
    PageId page = PageId::None;
    shareholder holder;
    QString basketCode;
    int batchNumber = 0;
    QString batchText;
};

detail_key detailKey;

bool Confirm(QWidget* page, const QString& question)
{
    return AskUser(page, {.text = question, .buttons = TradeButtons::OkCancel, .icon = PromptIcon::Question});
}

shareholder HolderFor(const QString& code)
{
    const shareholder current = CurrentSession().holders.Current();
    return SelectHolderForCode(current, code).value_or(current);
}

} // namespace

const WtLine* CQueryView::LineOf(int row) const
{
    if (row < 0 || m_loader.IsLoading() || IsSummaryRow(m_list->Row(row)))
        return nullptr;
    return m_loader.Answers().OpenStoredAnswer(RowIndex(m_list->Row(row).key));
}

const WtLine* CQueryView::SelectedLine() const
{
    return LineOf(m_list->GetSelectedRow());
}

void CQueryView::RunRowAction()
{
    if (m_traits.action == RowAction::None || m_list->RowCount() == 0)
        return;
    m_list->setFocus();
    const WtLine* line = SelectedLine();
    const bool onSummary = !line && m_list->GetSelectedRow() >= 0;
    const bool sells = m_traits.action == RowAction::Sell;
    if (!sells && m_traits.action != RowAction::Redeem)
        return onSummary ? TradeMessageBox("当前是汇总行,不能撤单!") : CancelRows();

    if (!line)
        TradeMessageBox(QString(sells ? "请选择要卖出的股票!" : "请选择要赎回的开放式基金!") +
                        (onSummary ? "当前是汇总行!" : ""));
    else if (sells)
        ShowSellPage(SelectedHolding());
    else
        OpenPage(PageId::FundRedemption, "基金赎回", {.code = line->GetItemValueFromID(F::FundCode)});
}

void CQueryView::CancelRows()
{
    const std::vector<int> rows = m_traits.checkBoxes ? m_list->CheckedRows() : std::vector{m_list->GetSelectedRow()};
    std::vector<chosen_row> chosen;
    for (const int row : rows)
        if (const WtLine* line = LineOf(row))
            chosen.push_back({m_list->Row(row).key, *line,
                              ParseInt(m_list->GetCellText(row, ColumnOf(F::GiveUpQuantity, m_columns)))});
    if (chosen.empty())
        return void(TradeMessageBox(NothingChosenMessage(m_traits)));
    const WtLine& first = chosen.front().line;
    if (m_traits.query == StructId::TodayOrders && !first.GetItemValueFromID(F::Cancellable).isEmpty() &&
        first.Int(F::Cancellable) != 1)
        return TradeMessageBox("该记录不允许撤单!");

    const QString account = m_account;
    const QString question = chosen.size() == 1 ? CancelQuestion(m_traits, first, rows.front() + 1)
                                                : Format("共有%d笔委托需要撤单,请确认", chosen.size());
    if (!Confirm(this, question) || !MayAct() || account != m_account)
        return;
    m_upToDate = false;
    EndRequest(*this, false);
    m_batch.Start({
        .count = int(chosen.size()),
        .send = [this, chosen](int item) { return SendCancel(chosen[item]); },
        .itemDone =
            [this, chosen](int item, bool succeeded) {
                m_list->MarkRow(m_list->RowOfKey(chosen[item].key), succeeded ? RowMark::Done : RowMark::Highlighted);
                CurrentSession().positionsChanged |= succeeded && m_traits.action == RowAction::CancelOrder;
            },
        .finished = [this](const batch_result& result) { OnCancelsFinished(result); },
    });
}

bool CQueryView::SendCancel(const chosen_row& row) const
{
    switch (m_traits.action) {
    case RowAction::GiveUp: return Send300(row.line, row.giveUpQuantity, Tag());
    case RowAction::CancelFundOrder: return CancelFundOrder(row.line, m_traits.checkBoxes, Tag());
    case RowAction::CancelSubscription: return Send3006(row.line, Tag());
    default: return CancelOrder(row.line, Tag());
    }
}

void CQueryView::OnCancelsFinished(const batch_result& result)
{
    const QPointer self(this);
    EndRequest(*this, true);
    if (result.lineLost)
        TradeMessageBox("网络连接处于断开状态,请点击[确定]按钮,系统将尝试重连!", PromptIcon::Error);
    else
        TradeMessageBox(result.issued == 0 ? NotSentText(m_traits.action) : BatchReport(m_traits.action, result));
    if (self && (result.lineLost || result.issued > 0))
        Requery();
}

void CQueryView::EditCell(int row, int column)
{
    if (MayAct() && column >= 0 && LineOf(row))
        m_list->EditCell(row, column,
                         m_traits.action == RowAction::GiveUp ? InputClass::Digits : InputClass::SignedDecimal);
}

void CQueryView::EditSelectedCost()
{
    if (m_list->GetSelectedRow() < 0)
        return TradeMessageBox("请选择要修改成本价的行,\r\n或者单击要修改成本价的单元格!");
    EditCell(m_list->GetSelectedRow(), ColumnOf(F::CostPrice, m_columns));
}

void CQueryView::OnCellEdited(int64_t key, int column, const QString& text)
{
    const int row = m_list->RowOfKey(key);
    const WtLine* line = LineOf(row);
    if (!line || !MayAct() || std::ranges::none_of(text, [](QChar c) { return c.isDigit(); }))
        return;
    if (m_traits.action == RowAction::GiveUp)
        m_list->SetCellText(row, column, QString::number(std::min(ParseInt(text), line->Int(F::AllottedQuantity))),
                            Qt::blue);
    else
        ChangeCost(WtLine(*line), ParseDouble(text));
}

void CQueryView::ChangeCost(const WtLine& position, double price)
{
    const QString question =
        Format("确定要把 %s %s 的成本价从 %.3f 修改为 %.3f 吗?", position.GetItemValueFromID(F::Name),
               position.GetItemValueFromID(F::Code), position.Double(F::CostPrice), price);
    const QString account = m_account;
    if (!Confirm(this, question) || !MayAct() || account != m_account)
        return;
    const QPointer self(this);
    EndRequest(*this, false);
    if (!ChangeCostPrice(position, price, Tag()) && self)
        EndWith("修改成本价失败!");
}

void CQueryView::OnCostChanged(const trade_answer& answer)
{
    const QString error = FailureOf(CWtCommon::Decode(answer.data));
    const QPointer self(this);
    EndWith(error.isEmpty() ? "修改成本价成功!" : "修改成本价失败!" + error);
    if (self && error.isEmpty())
        PostMsg(this, UM_PAGE_REFRESH);
}

order_input CQueryView::SelectedHolding() const
{
    const WtLine* line = SelectedLine();
    if (!line)
        return {};
    return {.code = line->GetItemValueFromID(F::Code).left(kCodeLength),
            .holderCode = line->GetItemValueFromID(F::HolderCode),
            .fundAccount = line->GetItemValueFromID(F::FundAccount),
            .seat = line->GetItemValueFromID(F::Seat),
            .availableQuantity = line->GetItemValueFromID(F::AvailableQuantity)};
}

void CQueryView::ShowDetails()
{
    const WtLine* line = SelectedLine();
    if (!line)
        return TradeMessageBox("请选中列表的一条记录信息,然后查看明细!");
    detailKey = {QueryPageId(*m_traits.details, QueryIndexOf(detailKey.page) + 1),
                 HolderFor(line->GetItemValueFromID(F::Code)), line->GetItemValueFromID(F::BasketCode),
                 line->Int(F::BatchNumber), line->GetItemValueFromID(F::BatchText)};
    OpenPage(detailKey.page, {});
}

void CQueryView::ApplyDetailKey(trade_query& query) const
{
    if (Id() != detailKey.page)
        return;
    query.holder = detailKey.holder;
    query.basketCode = detailKey.basketCode;
    query.batchNumber = detailKey.batchNumber;
    query.batchText = detailKey.batchText;
}

void CQueryView::ShowRelatedNews()
{
    const QString code = SelectedHolding().code;
    const QString address =
        Profile(BrokerConfigPath()).Text("RelativeInfo", "URL").replace("xxxxxx", QUrl::toPercentEncoding(code));
    if (!code.isEmpty())
        OpenAddressInHost(address);
}

void CQueryView::ShowInHost()
{
    if (const QString code = SelectedHolding().code; !g_shellMode && !code.isEmpty())
        ShowCodeInHost(this, int(HolderFor(code).type), code);
}
