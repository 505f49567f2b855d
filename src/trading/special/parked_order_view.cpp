#include "trading/special/parked_order_view.h"

#include "trading/special/parked_order_view_parts.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/input_method.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/page_host.h"
#include "trading/pages/page_table.h"
#include "trading/pages/paged_query.h"
#include "trading/session/requester.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/rules/order_texts.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"
#include "trading/special/parked_order_edit_dlg.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScopedValueRollback>

#include <set>

using namespace parked_view;

namespace {

constexpr int kButtonsLeft = 50;
constexpr int kButtonGap = 5;

std::vector<list_column> ColumnsOf(ParkedKind kind)
{
    using M = ColumnMark;
    constexpr auto kCentre = FieldAlignment::Centre;
    if (kind == ParkedKind::Futures)
        return {{"埋单日期", M::Integer, kCentre}, {"合约代码", M::Integer, kCentre}, {"买卖", M::Text, kCentre},
                {"开平", M::Text, kCentre},        {"申报价格", M::Number, kCentre},  {"申报手数", M::Integer, kCentre},
                {"交易编码", M::Text, kCentre},    {"席位号", M::Text, kCentre},      {"交易所", M::Text, kCentre},
                {"交割期", M::Text, kCentre},      {"投保", M::Text, kCentre},        {"发出状态", M::Text, kCentre},
                {"序号", M::Integer, kCentre}};
    return {{"埋单日期", M::Integer, kCentre}, {"操作", M::Text, kCentre},        {"股票代码", M::Integer, kCentre},
            {"价格", M::Number, kCentre},      {"交易数量", M::Integer, kCentre}, {"交易单位", M::Text, kCentre},
            {"股东代码", M::Text, kCentre},    {"帐号类型", M::Text, kCentre},    {"发出状态", M::Text, kCentre}};
}

// The column of "发出状态".
int StateColumn(ParkedKind kind)
{
    return kind == ParkedKind::Futures ? 11 : 8;
}

// An order that went out is marked as the batch marks an accepted one.
RowMark MarkOf(ParkedState state)
{
    return state == ParkedState::Sent ? RowMark::Done : RowMark::None;
}

bool Sells(const parked_order& order)
{
    return order.Sells();
}

bool Sells(const futures_parked_order& order)
{
    return order.direction == 1;
}

bool KnowsDirection(const parked_order& order)
{
    return order.direction == '0' || order.direction == '1';
}

bool KnowsDirection(const futures_parked_order& order)
{
    return order.direction <= 1;
}

} // namespace

void RegisterParkedOrderPages()
{
    RegisterPages({PageId::ParkedOrders, PageId::ParkedFuturesOrders}, {MakePage<CParkedOrderView>});
}

CParkedOrderView::CParkedOrderView(PageId id)
    : CTradeView(id), m_kind(id == PageId::ParkedFuturesOrders ? ParkedKind::Futures : ParkedKind::Stock),
      m_list(new CQueryListCtrl)
{
    m_list->setObjectName("parkedOrders");
    m_list->SetTitle("预埋单");
    m_list->SetColumns(ColumnsOf(m_kind));
    // Futures orders are not changed here: a double click takes one into the panel.
    connect(m_list, &CQueryListCtrl::RowDoubleClicked, this,
            [this] { Futures() ? ShowInPanel() : EditSelectedOrder(); });
    connect(m_list, &CQueryListCtrl::EnterPressed, this, [this] {
        if (!Futures())
            EditSelectedOrder();
    });
    connect(m_list, &CQueryListCtrl::RefreshRequested, this, [this] {
        if (!m_batch.IsRunning() && !m_asking && !m_panelOrder)
            LoadOrders();
    });
    connect(m_list, &CQueryListCtrl::OutputRequested, this, [this] { m_list->Output(CurrentPageTitle()); });

    auto* bar = new QHBoxLayout;
    bar->setSpacing(kButtonGap);
    // Room that gives way where the page is narrow, as beside the futures panel in the terminal's trading bar.
    bar->addSpacerItem(new QSpacerItem(kButtonsLeft, 0, QSizePolicy::Preferred));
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
    auto* right = new QVBoxLayout;
    right->setSpacing(kMargin);
    right->addLayout(bar);
    right->addWidget(m_list);
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(0, kMargin, 0, kMargin);
    page->setSpacing(kMargin);
    if (Futures()) {
        for (QPushButton* button : {m_actions[0], m_actions[1]}) {
            button->hide();
            button->setEnabled(false);
        }
        m_actions.erase(m_actions.begin(), m_actions.begin() + 2);
        m_panel = MakePanel();
        page->addWidget(m_panel, 0, Qt::AlignTop);
    }
    page->addLayout(right, 1);
    setFocusProxy(m_list);
}

void CParkedOrderView::resizeEvent(QResizeEvent* event)
{
    CTradeView::resizeEvent(event);
    PlacePanel();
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
        if (!m_batch.IsRunning() && !m_asking && !m_panelOrder)
            LoadOrders();
        return 0;
    case UM_PAGE_ACTIVATED: return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    case UM_REQUEST_ENDED:
        m_list->setFocus();
        // A lost line, or an answer that never came: the centre may have placed the order, which stays marked as of
        // unknown fate; the batch goes on or ends.
        m_panelOrder.reset();
        m_itemFate = ParkedState::Unknown;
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
    return IsReady() && !m_asking && !m_batch.IsRunning() && !m_panelOrder && !IsRequestBusy() && isVisible();
}

bool CParkedOrderView::SameAccount(int slot, const QString& fundAccount) const
{
    return slot == g_nKhhIndex && fundAccount == CurrentSession().fundAccount && Account() == m_loadedAccount;
}

ParkedState CParkedOrderView::StateOf(int key) const
{
    if (key < 0 || key >= RecordCount())
        return ParkedState::Unsent;
    return Futures() ? m_futures[key].State() : m_records[key].State();
}

bool CParkedOrderView::MarkState(int key, ParkedState state)
{
    if (key < 0 || key >= RecordCount())
        return false;
    const bool written = Futures() ? SetParkedOrderState(m_loadedAccount, key, m_futures[key], state)
                                   : SetParkedOrderState(m_loadedAccount, key, m_records[key], state);
    if (written)
        ShowState(key, state);
    return written;
}

void CParkedOrderView::RecordFate(int key, ParkedState fate)
{
    // Should the file refuse it, it keeps the order as of unknown fate, which is the safe side; the page knows better.
    if (!MarkState(key, fate))
        ShowState(key, fate);
}

void CParkedOrderView::ShowState(int key, ParkedState state)
{
    if (key < 0 || key >= RecordCount())
        return;
    (Futures() ? m_futures[key].sent : m_records[key].sent) = uint8_t(state);
    const int row = m_list->RowOfKey(key);
    if (row < 0)
        return;
    const bool sells = Futures() ? Sells(m_futures[key]) : Sells(m_records[key]);
    m_list->SetCellText(row, StateColumn(m_kind), ParkedStateText(state), sells ? QColor(Qt::blue) : QColor(Qt::red));
    if (state == ParkedState::Sent)
        m_list->MarkRow(row, RowMark::Done);
}

template <typename Record>
void CParkedOrderView::TakeStored(int key, const std::optional<Record>& stored)
{
    if (key < 0 || key >= RecordCount() || !stored)
        return;
    Record& copy = [&]() -> Record& {
        if constexpr (std::same_as<Record, parked_order>)
            return m_records[key];
        else
            return m_futures[key];
    }();
    if (!SameParkedOrder(copy, *stored))
        return;
    copy = *stored;
    ShowState(key, stored->State());
}
// The sending takes the stored copy of either kind.
template void CParkedOrderView::TakeStored(int, const std::optional<parked_order>&);
template void CParkedOrderView::TakeStored(int, const std::optional<futures_parked_order>&);

void CParkedOrderView::TellChangedElsewhere(const QString& text)
{
    const QPointer self(this);
    LoadOrders();
    if (self)
        Tell(text, kCaption, PromptIcon::Warning);
}

ParkedWrite CParkedOrderView::DeleteRecords(const std::vector<int>& keys)
{
    return Futures() ? DeleteParkedOrders(m_loadedAccount, m_futures, keys)
                     : DeleteParkedOrders(m_loadedAccount, m_records, keys);
}

ParkedWrite CParkedOrderView::DeleteAccepted()
{
    return Futures() ? DeleteAcceptedParkedOrders(m_loadedAccount, m_futures, m_accepted)
                     : DeleteAcceptedParkedOrders(m_loadedAccount, m_records, m_accepted);
}

void CParkedOrderView::LoadOrders(std::optional<int> selectedKey)
{
    m_list->DeleteAllRows();
    m_records.clear();
    m_futures.clear();
    if (Futures())
        ClearPanel();
    m_loadedAccount = Account();
    if (m_loadedAccount.isEmpty())
        return Tell("你没有资金帐号,不能预埋单!", "错误", PromptIcon::Error);
    // A file that was not read whole is asked about before its list is shown, and so before any of it can be sent.
    // Kept as it is, its records are listed and sent all the same, and what follows them stays.
    if (ParkedStrayBytes(m_kind, m_loadedAccount) > 0) {
        const QPointer self(this);
        m_asking = true;
        OfferToDropStrayBytes(m_kind, m_loadedAccount);
        if (!self)
            return;
        m_asking = false;
        if (Account() != m_loadedAccount)
            return LoadOrders();
    }
    const int today = Clock::Today();
    std::vector<list_row> rows;
    const auto add = [&](const auto& records, auto cells) {
        for (int index = 0; index < std::ssize(records); ++index)
            if (KnowsDirection(records[index]) &&
                (!g_serverOptions.onlyTodaysParkedOrders || records[index].date == today))
                rows.push_back({.cells = cells(records[index]),
                                .color = Sells(records[index]) ? QColor(Qt::blue) : QColor(Qt::red),
                                .key = index,
                                .checked = false,
                                .mark = MarkOf(records[index].State())});
    };
    if (Futures()) {
        m_futures = LoadFuturesParkedOrders(m_loadedAccount);
        add(m_futures, FuturesParkedOrderCells);
    } else {
        m_records = LoadParkedOrders(m_loadedAccount);
        add(m_records, ParkedOrderCells);
    }
    m_list->SetRows(std::move(rows));
    if (m_list->RowCount() > 0) {
        const int row = selectedKey ? m_list->RowOfKey(*selectedKey) : -1;
        m_list->selectRow(std::max(row, 0));
        m_list->scrollTo(m_list->model()->index(std::max(row, 0), 0));
    }
    m_list->setFocus();
    PlacePanel();
}

std::vector<int> CParkedOrderView::TickedKeys() const
{
    std::vector<int> keys;
    for (const int row : m_list->CheckedRows())
        keys.push_back(int(m_list->Row(row).key));
    return keys;
}

bool CParkedOrderView::RunEditDialog(const std::optional<parked_order>& stored,
                                     const std::function<bool(const parked_order&)>& save)
{
    const QPointer self(this);
    bool saved = false;
    const QString account = m_loadedAccount;
    // The dialog's answers belong to another account when the user switched meanwhile: its record is not kept.
    const auto keep = [&](const parked_order& record) {
        if (!self || Account() != account)
            return true;
        saved = save(record);
        return saved;
    };
    {
        const QScopedValueRollback answersAreOurs(g_answerTargetLocked, true);
        Modal<CParkedOrderEditDlg> dialog(stored, keep, this);
        dialog.Run();
    }
    if (!self)
        return false;
    g_answerTargetWnd = this;
    m_list->setFocus();
    return saved;
}

void CParkedOrderView::AddOrder()
{
    if (!MayAct() || m_loadedAccount.isEmpty())
        return;
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    int key = 0;
    const bool added = RunEditDialog(std::nullopt, [&](const parked_order& record) {
        const std::optional<int> index = AppendParkedOrder(m_loadedAccount, record);
        key = index.value_or(0);
        return index.has_value();
    });
    if (added && self && !AccountLeft())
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
    bool changedElsewhere = false;
    const bool changed = RunEditDialog(m_records[key], [&](const parked_order& record) {
        const ParkedWrite outcome = RewriteParkedOrder(m_loadedAccount, key, m_records[key], record);
        changedElsewhere = outcome == ParkedWrite::Changed;
        return outcome == ParkedWrite::Written || changedElsewhere;
    });
    if (!self || AccountLeft())
        return;
    if (changedElsewhere)
        return TellChangedElsewhere(ParkedElsewhereText(std::nullopt, "这次的修改没有保存!"));
    if (changed)
        LoadOrders(key);
}

bool CParkedOrderView::DeleteTickedOrders()
{
    if (!MayAct())
        return false;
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
        return false;
    }
    const auto ask = [this](const QString& text) {
        return AskUser(
            this, {.text = text, .caption = kCaption, .buttons = TradeButtons::OkCancel, .icon = PromptIcon::Question});
    };
    if (int(rows.size()) == count) {
        if (!ask(count == 1 ? "你确定要撤消该埋单吗?" : "你确定要撤消所有埋单吗?"))
            return false;
    } else if (rows.size() == 1) {
        if (!ask(Format("你确定要撤消第%d个埋单吗?", rows.front() + 1))) {
            if (self)
                m_list->SetRowCheck(rows.front(), false);
            return false;
        }
    } else if (!ask("你确定要撤消这些埋单吗?")) {
        if (self)
            Tell("删除操作取消!", "提示");
        return false;
    }
    if (!self)
        return false;
    std::vector<int> keys;
    for (const int row : rows)
        keys.push_back(int(m_list->Row(row).key));
    // Nothing was deleted when the user kept the file as it is: the ticks stay, to be deleted or sent.
    const ParkedWrite outcome = DeleteRecords(keys);
    if (!self || AccountLeft())
        return outcome == ParkedWrite::Written;
    if (outcome == ParkedWrite::Changed) {
        TellChangedElsewhere(keys.size() == 1 ? ParkedElsewhereText(std::nullopt, "没有删除!")
                                              : "所选的预埋单中有的在另一个窗口已有变动(发送、修改或删除),都没有删除!"
                                                "\r\n\r\n列表已按文件刷新.");
        return false;
    }
    if (outcome == ParkedWrite::Written)
        LoadOrders();
    return outcome == ParkedWrite::Written;
}

// Ticking all takes only the orders that have not gone out: one that was placed, or may have been, is ticked by hand,
// to be deleted, or sent again after a question.
void CParkedOrderView::CheckAll(bool checked)
{
    if (!MayAct())
        return;
    for (int row = 0; row < m_list->RowCount(); ++row)
        m_list->SetRowCheck(row, checked && StateOf(int(m_list->Row(row).key)) == ParkedState::Unsent);
}
