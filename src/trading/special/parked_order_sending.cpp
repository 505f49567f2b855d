// The pre-set orders page sends its ticked orders: each one marked as it goes, in one batch, and what became of them
// is told and kept in the file.
#include "trading/special/parked_order_view.h"

#include "platform/files.h"
#include "platform/format.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/page_host.h"
#include "trading/session/requester.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/rules/order_texts.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"
#include "trading/special/parked_order_view_parts.h"

#include <QPointer>
#include <QScopedValueRollback>

#include <set>

using namespace parked_view;

void CParkedOrderView::SendTickedOrders()
{
    if (!MayAct() || m_list->RowCount() == 0)
        return;
    std::vector<int> keys = TickedKeys();
    if (keys.empty())
        return Tell("请选择你要发送的交易单!", "预埋单提示", PromptIcon::Warning);
    // An order that went out never goes again from here.
    const auto untick = [this](const std::vector<int>& which) {
        for (const int key : which)
            m_list->SetRowCheck(m_list->RowOfKey(key), false);
    };
    const auto take = [&](ParkedState state) {
        std::vector<int> taken;
        std::ranges::copy_if(keys, std::back_inserter(taken), [&](int key) { return StateOf(key) == state; });
        return taken;
    };
    const std::vector<int> sent = take(ParkedState::Sent);
    untick(sent);
    std::erase_if(keys, [&](int key) { return std::ranges::find(sent, key) != sent.end(); });
    if (keys.empty())
        return Tell(kSentText, "预埋单提示", PromptIcon::Warning);
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    const int slot = g_nKhhIndex;
    const QString fundAccount = CurrentSession().fundAccount;
    // One that went out without an answer goes again only when the user has looked at the day's orders.
    if (const std::vector<int> unknown = take(ParkedState::Unknown); !unknown.empty()) {
        const bool again = AskUser(this, {.text = ParkedUnknownQuestion(int(unknown.size())),
                                          .caption = "预埋单提示",
                                          .buttons = TradeButtons::OkCancel,
                                          .icon = PromptIcon::Warning});
        if (!self)
            return;
        if (!again)
            return untick(unknown);
    }
    trade_message question{.caption = "预埋单提示",
                           .buttons = TradeButtons::OkCancel,
                           .icon = PromptIcon::Question,
                           .passwordCheck = PasswordCheck::Order};
    if (keys.size() == 1) {
        question.text = Futures() ? ParkedFuturesConfirmationText(ParkedFuturesOrder(m_futures[keys.front()]))
                                  : ParkedConfirmationText(m_records[keys.front()]);
        question.caption = "确认";
    } else {
        question.text = "你确定要发送这些预埋单吗?";
    }
    const bool confirmed = AskUser(this, question);
    if (!self)
        return;
    // What was confirmed for one account never goes out for another.
    if (!confirmed || !SameAccount(slot, fundAccount)) {
        if (keys.size() == 1 && confirmed == false) {
            m_list->SetRowCheck(m_list->RowOfKey(keys.front()), false);
            Tell("请选择要发送的交易单!", "提示");
        }
        return;
    }
    SendBatch(std::move(keys));
}

void CParkedOrderView::SendBatch(std::vector<int> keys)
{
    // Each order is made from its record as it was confirmed, whatever the list shows meanwhile.
    std::function<bool(int)> send;
    if (Futures()) {
        std::vector<futures_order> orders;
        for (const int key : keys)
            orders.push_back(ParkedFuturesOrder(m_futures[key]));
        send = [this, orders](int item) { return SendFuturesOrder(orders[item], Tag()) != 0; };
    } else {
        std::vector<stock_order> orders;
        for (const int key : keys)
            orders.push_back(ParkedStockOrder(m_records[key]));
        send = [this, orders](int item) { return SendOrder(MakeRequest(orders[item]), Tag()) != 0; };
    }
    m_accepted.clear();
    m_unknown = 0;
    m_changedElsewhere = 0;
    m_elsewhereState.reset();
    m_unmarked = 0;
    m_stateUnwritable = false;
    EndRequest(*this, false);
    auto attempts = std::make_shared<int>(0);
    const int count = int(keys.size());
    m_batch.Start({.count = count,
                   .send =
                       [this, send, attempts, keys](int item) {
                           const Marking marking = SendMarked(keys[item], [&] { return send(item); });
                           *attempts += marking == Marking::Sent || marking == Marking::NotSent;
                           return marking == Marking::Sent;
                       },
                   .itemDone = [this, keys](int item, bool succeeded) { OnItemDone(keys[item], succeeded); },
                   .finished =
                       [this, attempts, count](const batch_result& result) {
                           OnBatchFinished(result, *attempts, count - *attempts - m_changedElsewhere - m_unmarked);
                       }});
}

void CParkedOrderView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    const RequestKind orderKind = Futures() ? kFuturesOrderKind : kResultKind;
    if (m_panelOrder && answer && answer->kind == orderKind)
        return OnPanelAnswer(*answer);
    // The panel's order waits for its own answer, or for the end of the request: the page is never ready while
    // one of its orders is out.
    if (m_panelOrder)
        return;
    if (!m_batch.IsRunning()) {
        EndRequest(*this, true);
        return;
    }
    if (!answer || answer->kind != orderKind)
        return;
    m_itemFate = FateOf(*answer);
    m_batch.OnAnswer(*answer, AnswerOf(StructId::Order));
}

CParkedOrderView::Marking CParkedOrderView::SendMarked(int key, const std::function<bool()>& send)
{
    // Marked before it goes: a crash or a lost answer then leaves it as possibly placed, never as unsent. Where the
    // mark cannot be written, nothing goes out, and neither does an order that another window sent or changed
    // meanwhile.
    m_itemFate = ParkedState::Unsent;
    m_itemHeld = true;
    if (m_stateUnwritable || key < 0 || key >= RecordCount()) {
        ++m_unmarked;
        return Marking::Unmarked;
    }
    ParkedWrite claimed = ParkedWrite::Failed;
    std::optional<ParkedState> stored;
    const auto claim = [&](const auto& read) {
        const auto& copy = read[key];
        const auto outcome = ClaimParkedOrder(m_loadedAccount, read, key);
        claimed = outcome.result;
        if (outcome.stored && SameParkedOrder(*outcome.stored, copy))
            stored = outcome.stored->State();
        if (claimed == ParkedWrite::Written || claimed == ParkedWrite::Changed)
            TakeStored(key, outcome.stored);
    };
    Futures() ? claim(m_futures) : claim(m_records);
    if (claimed == ParkedWrite::Changed) {
        ++m_changedElsewhere;
        m_elsewhereState = stored;
        return Marking::ChangedElsewhere;
    }
    if (claimed != ParkedWrite::Written) {
        m_unmarkedReason = FileErrorText();
        m_stateUnwritable = true;
        ++m_unmarked;
        Tell(Format("写入文件失败!%s;\r\nj=%d,filename=%s", m_unmarkedReason, key,
                    ParkedOrderPath(m_kind, m_loadedAccount)) +
                 "\r\n\r\n发送状态不能记入预埋单文件,预埋单没有发送.",
             "修改错误", PromptIcon::Error);
        return Marking::Unmarked;
    }
    m_itemHeld = false;
    if (send())
        return Marking::Sent;
    RecordFate(key, ParkedState::Unsent); // nothing went out
    return Marking::NotSent;
}

void CParkedOrderView::OnItemDone(int key, bool succeeded)
{
    const int row = m_list->RowOfKey(key);
    if (m_itemHeld) {
        m_list->SetRowCheck(row, false);
        m_list->MarkRow(row, RowMark::Highlighted);
        return;
    }
    const ParkedState fate = succeeded ? ParkedState::Sent : m_itemFate;
    if (fate != ParkedState::Unsent || StateOf(key) != ParkedState::Unsent)
        RecordFate(key, fate);
    if (fate == ParkedState::Sent) {
        m_accepted.push_back(key);
        m_list->MarkRow(row, RowMark::Done);
    } else {
        m_unknown += fate == ParkedState::Unknown;
        m_list->MarkRow(row, RowMark::Highlighted);
        m_list->SetRowCheck(row, false);
    }
}

void CParkedOrderView::OnBatchFinished(const batch_result& result, int attempts, int unsent)
{
    EndRequest(*this, true);
    if (result.issued > 0)
        CurrentSession().positionsChanged = true;
    // With nothing gone out there is nothing to report; the user has been told why.
    if (attempts == 0 && unsent == 0) {
        if (m_changedElsewhere == 1)
            return TellChangedElsewhere(ParkedElsewhereText(m_elsewhereState, "这次没有发送!"));
        if (m_changedElsewhere > 1)
            return TellChangedElsewhere(ParkedElsewhereText(m_changedElsewhere));
        return m_list->setFocus();
    }
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    const bool refresh = AskUser(this, {.text = ParkedBatchReport({.attempts = attempts,
                                                                   .successes = result.succeeded,
                                                                   .reason = result.lastError,
                                                                   .unsent = unsent,
                                                                   .unknown = m_unknown,
                                                                   .changedElsewhere = m_changedElsewhere,
                                                                   .unmarked = m_unmarked,
                                                                   .unmarkedReason = m_unmarkedReason},
                                                                  m_kind),
                                        .buttons = TradeButtons::OkCancel});
    if (!self)
        return;
    // Each order's fate is in the file already. What the centre accepted then leaves it whatever the answer, each
    // order by itself, wherever another window moved it meanwhile: the answer says only whether the list is loaded
    // afresh, which it is also when nothing was accepted; one that could not leave it stays on its row, marked as
    // placed, and in the panel. An order that was not sent, or not answered, stays. Where another window changed the
    // file, the list shows it as it is now.
    const ParkedWrite deleted = m_accepted.empty() ? ParkedWrite::Kept : DeleteAccepted();
    if (!self)
        return;
    if ((refresh && deleted != ParkedWrite::Failed) || deleted == ParkedWrite::Changed || m_changedElsewhere > 0)
        return LoadOrders();
    if (m_accepted.empty())
        return m_list->setFocus();
    SetAcceptedAside(deleted == ParkedWrite::Written);
}

void CParkedOrderView::SetAcceptedAside(bool deleted)
{
    const std::set<int> accepted(m_accepted.begin(), m_accepted.end());
    // A record's index once the accepted ones are gone from the file.
    const auto indexAfter = [&](int key) {
        return key - int(std::distance(accepted.begin(), accepted.lower_bound(key)));
    };
    std::vector<list_row> rows;
    for (list_row& row : m_list->Contents().rows) {
        const int key = int(row.key);
        if (accepted.contains(key)) {
            if (deleted)
                continue;
            row.checked = false; // the file still holds it, marked as placed
        } else if (deleted) {
            row.key = indexAfter(key);
        }
        rows.push_back(std::move(row));
    }
    if (deleted) {
        const auto erase = [&](auto& records) {
            for (auto key = accepted.rbegin(); key != accepted.rend(); ++key)
                if (size_t(*key) < records.size())
                    records.erase(records.begin() + *key);
        };
        Futures() ? erase(m_futures) : erase(m_records);
        if (accepted.contains(m_panelKey))
            ClearPanel();
        else if (m_panelKey >= 0)
            m_panelKey = indexAfter(m_panelKey);
    }
    m_list->SetRows(std::move(rows));
    if (m_list->RowCount() > 0)
        m_list->selectRow(0);
    m_list->setFocus();
}
