#include "trading/special/parked_order_view.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/page_host.h"
#include "trading/pages/page_table.h"
#include "trading/pages/paged_query.h"
#include "trading/session/requester.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"
#include "trading/special/parked_order_edit_dlg.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

constexpr int kMargin = 2;
constexpr int kButtonsLeft = 50;
constexpr int kButtonGap = 5;
constexpr char kCaption[] = "埋单提示";

void Tell(const QString& text, const QString& caption = kCaption, PromptIcon icon = PromptIcon::Information)
{
    TradeMessageBox({.text = text, .caption = caption, .icon = icon});
}

} // namespace

void RegisterParkedOrderPages()
{
    RegisterPages({PageId::ParkedOrders}, {MakePage<CParkedOrderView>});
}

CParkedOrderView::CParkedOrderView(PageId id) : CTradeView(id), m_list(new CQueryListCtrl)
{
    m_list->setObjectName("parkedOrders");
    m_list->SetTitle("预埋单");
    using M = ColumnMark;
    constexpr auto kCentre = FieldAlignment::Centre;
    m_list->SetColumns({{"埋单日期", M::Integer, kCentre},
                        {"操作", M::Text, kCentre},
                        {"股票代码", M::Integer, kCentre},
                        {"价格", M::Number, kCentre},
                        {"交易数量", M::Integer, kCentre},
                        {"交易单位", M::Text, kCentre},
                        {"股东代码", M::Text, kCentre},
                        {"帐号类型", M::Text, kCentre}});
    connect(m_list, &CQueryListCtrl::RowDoubleClicked, this, [this] { EditSelectedOrder(); });
    connect(m_list, &CQueryListCtrl::EnterPressed, this, [this] { EditSelectedOrder(); });
    connect(m_list, &CQueryListCtrl::RefreshRequested, this, [this] { LoadOrders(); });
    connect(m_list, &CQueryListCtrl::OutputRequested, this, [this] { m_list->Output(CurrentPageTitle()); });

    auto* bar = new QHBoxLayout;
    bar->setSpacing(kButtonGap);
    bar->addSpacing(kButtonsLeft);
    const std::pair<const char*, const char*> names[] = {{"增  加", "add"},        {"修  改", "modify"},
                                                         {"删  除", "delete"},     {"全  选", "checkAll"},
                                                         {"全取消", "uncheckAll"}, {"下  单", "send"}};
    const std::function<void()> actions[] = {[this] { AddOrder(); },           [this] { EditSelectedOrder(); },
                                             [this] { DeleteTickedOrders(); }, [this] { CheckAll(true); },
                                             [this] { CheckAll(false); },      [this] { SendTickedOrders(); }};
    for (size_t button = 0; button < std::size(names); ++button) {
        m_actions.push_back(MakeTradeButton(names[button].first, names[button].second, this, actions[button]));
        bar->addWidget(m_actions.back());
    }
    bar->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, kMargin, 0, kMargin);
    page->setSpacing(kMargin);
    page->addLayout(bar);
    page->addWidget(m_list);
    setFocusProxy(m_list);
}

void CParkedOrderView::EnableActions(bool enable)
{
    for (QPushButton* button : m_actions)
        button->setEnabled(enable);
}

MsgResult CParkedOrderView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_REFRESH:
        if (!m_batch.IsRunning() && !m_asking)
            LoadOrders();
        return 0;
    case UM_PAGE_ACTIVATED: return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    case UM_REQUEST_ENDED:
        m_list->setFocus();
        // A lost line, or an answer that never came: the order counts as failed, and the batch goes on or ends.
        if (m_batch.IsRunning())
            m_batch.OnAnswer(false);
        else if (!IsReady())
            EndRequest(*this, true);
        return 0;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

QString CParkedOrderView::Account() const
{
    return CurrentSession().account;
}

bool CParkedOrderView::MayAct() const
{
    return IsReady() && !m_asking && !m_batch.IsRunning() && !IsRequestBusy() && isVisible();
}

void CParkedOrderView::LoadOrders(std::optional<int> selectedKey)
{
    m_list->DeleteAllRows();
    m_records.clear();
    m_loadedAccount = Account();
    if (m_loadedAccount.isEmpty())
        return Tell("你没有资金帐号,不能预埋单!", "错误", PromptIcon::Error);
    m_records = LoadParkedOrders(m_loadedAccount);
    const int today = Clock::Today();
    std::vector<list_row> rows;
    for (int index = 0; index < std::ssize(m_records); ++index) {
        const parked_order& order = m_records[index];
        if (order.direction != '0' && order.direction != '1')
            continue;
        if (g_serverOptions.onlyTodaysParkedOrders && order.date != today)
            continue;
        rows.push_back({.cells = ParkedOrderCells(order),
                        .color = order.Sells() ? QColor(Qt::blue) : QColor(Qt::red),
                        .key = index,
                        .checked = false});
    }
    m_list->SetRows(std::move(rows));
    if (m_list->RowCount() > 0) {
        const int row = selectedKey ? m_list->RowOfKey(*selectedKey) : -1;
        m_list->selectRow(std::max(row, 0));
        m_list->scrollTo(m_list->model()->index(std::max(row, 0), 0));
    }
    m_list->setFocus();
}

std::vector<int> CParkedOrderView::TickedKeys() const
{
    std::vector<int> keys;
    for (const int row : m_list->CheckedRows())
        keys.push_back(int(m_list->Row(row).key));
    return keys;
}

std::optional<parked_order> CParkedOrderView::RunEditDialog(const std::optional<parked_order>& stored)
{
    const QPointer self(this);
    std::optional<parked_order> record;
    {
        const QScopedValueRollback answersAreOurs(g_answerTargetLocked, true);
        Modal<CParkedOrderEditDlg> dialog(stored, this);
        if (dialog.Run())
            record = dialog->Record();
    }
    if (!self)
        return std::nullopt;
    g_answerTargetWnd = this;
    m_list->setFocus();
    // The dialog's answers belong to another account when the user switched meanwhile.
    return Account() == m_loadedAccount ? record : std::nullopt;
}

void CParkedOrderView::AddOrder()
{
    if (!MayAct() || m_loadedAccount.isEmpty())
        return;
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    const std::optional<parked_order> record = RunEditDialog(std::nullopt);
    if (!self || !record)
        return;
    const int key = int(LoadParkedOrders(m_loadedAccount).size());
    if (AppendParkedOrder(m_loadedAccount, *record) && self)
        LoadOrders(key);
}

void CParkedOrderView::EditSelectedOrder()
{
    if (!MayAct())
        return;
    const int row = m_list->GetSelectedRow();
    if (row < 0) {
        if (m_list->RowCount() > 0)
            Tell("请选择你要修改的埋单!");
        return m_list->setFocus();
    }
    const int key = int(m_list->Row(row).key);
    if (size_t(key) >= m_records.size())
        return;
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    const std::optional<parked_order> record = RunEditDialog(m_records[key]);
    if (!self || !record)
        return;
    if (RewriteParkedOrder(m_loadedAccount, key, *record) && self)
        LoadOrders(key);
}

void CParkedOrderView::DeleteTickedOrders()
{
    if (!MayAct())
        return;
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    const std::vector<int> rows = m_list->CheckedRows();
    const int count = m_list->RowCount();
    if (rows.empty()) {
        if (count > 0) {
            Tell("请选择要删除的埋单!");
            if (self)
                m_list->selectRow(0);
        }
        return;
    }
    const auto ask = [this](const QString& text) {
        return AskUser(
            this, {.text = text, .caption = kCaption, .buttons = TradeButtons::OkCancel, .icon = PromptIcon::Question});
    };
    if (int(rows.size()) == count) {
        if (!ask(count == 1 ? "你确定要撤消该埋单吗?" : "你确定要撤消所有埋单吗?"))
            return;
    } else if (rows.size() == 1) {
        if (!ask(Format("你确定要撤消第%d个埋单吗?", rows.front() + 1))) {
            if (self)
                m_list->SetRowCheck(rows.front(), false);
            return;
        }
    } else if (!ask("你确定要撤消这些埋单吗?")) {
        if (self)
            Tell("删除操作取消!", "提示");
        return;
    }
    if (!self)
        return;
    std::vector<int> keys;
    for (const int row : rows)
        keys.push_back(int(m_list->Row(row).key));
    DeleteParkedOrders(ParkedKind::Stock, m_loadedAccount, keys);
    if (self)
        LoadOrders();
}

void CParkedOrderView::CheckAll(bool checked)
{
    if (!MayAct())
        return;
    const size_t ticked = m_list->CheckedRows().size();
    if (ticked != (checked ? size_t(m_list->RowCount()) : 0))
        m_list->CheckAllRows(checked);
}

void CParkedOrderView::SendTickedOrders()
{
    if (!MayAct() || m_list->RowCount() == 0)
        return;
    std::vector<int> keys = TickedKeys();
    if (keys.empty())
        return Tell("请选择你要发送的交易单!", "预埋单提示", PromptIcon::Warning);
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    const int slot = g_nKhhIndex;
    const QString fundAccount = CurrentSession().fundAccount;
    trade_message question{.caption = "预埋单提示",
                           .buttons = TradeButtons::OkCancel,
                           .icon = PromptIcon::Question,
                           .passwordCheck = PasswordCheck::Order};
    if (keys.size() == 1) {
        question.text = ParkedConfirmationText(m_records[keys.front()]);
        question.caption = "确认";
    } else {
        question.text = "你确定要发送这些预埋单吗?";
    }
    const bool confirmed = AskUser(this, question);
    if (!self)
        return;
    // What was confirmed for one account never goes out for another.
    if (!confirmed || slot != g_nKhhIndex || fundAccount != CurrentSession().fundAccount ||
        Account() != m_loadedAccount) {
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
    std::vector<stock_order> orders;
    for (const int key : keys)
        orders.push_back(ParkedStockOrder(m_records[key]));
    m_accepted.clear();
    EndRequest(*this, false);
    auto attempts = std::make_shared<int>(0);
    const int count = int(keys.size());
    m_batch.Start(
        {.count = count,
         .send =
             [this, orders, attempts](int item) {
                 ++*attempts;
                 return SendOrder(MakeRequest(orders[item]), Tag());
             },
         .itemDone = [this, keys](int item, bool succeeded) { OnItemDone(keys[item], succeeded); },
         .finished = [this, attempts,
                      count](const batch_result& result) { OnBatchFinished(result, *attempts, count - *attempts); }});
}

void CParkedOrderView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!m_batch.IsRunning()) {
        EndRequest(*this, true);
        return;
    }
    if (!answer || answer->kind != kResultKind)
        return;
    m_batch.OnAnswer(*answer, AnswerOf(StructId::Order));
}

void CParkedOrderView::OnItemDone(int key, bool succeeded)
{
    const int row = m_list->RowOfKey(key);
    if (succeeded) {
        m_accepted.push_back(key);
        m_list->MarkRow(row, RowMark::Done);
    } else {
        m_list->MarkRow(row, RowMark::Highlighted);
        m_list->SetRowCheck(row, false);
    }
}

void CParkedOrderView::OnBatchFinished(const batch_result& result, int attempts, int unsent)
{
    EndRequest(*this, true);
    if (result.issued > 0)
        CurrentSession().positionsChanged = true;
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    const bool refresh = AskUser(this, {.text = ParkedBatchReport(attempts, result.succeeded, result.lastError, unsent),
                                        .buttons = TradeButtons::OkCancel});
    if (!self)
        return;
    // Only what the centre accepted leaves the file: an order that was not sent, or not answered, stays.
    if (refresh && !m_accepted.empty() && Account() == m_loadedAccount) {
        DeleteParkedOrders(ParkedKind::Stock, m_loadedAccount, m_accepted);
        if (self)
            LoadOrders();
    } else {
        m_list->setFocus();
    }
}
