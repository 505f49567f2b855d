#include "trading/special/parked_order_view.h"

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
#include <QScopedValueRollback>

#include <set>

namespace {

constexpr int kMargin = 2;
constexpr int kButtonsLeft = 50;
constexpr int kButtonGap = 5;
// The panel's fields hold a contract's or a seat's code, a price or a count of lots.
constexpr int kPanelFieldDigits = 10;
constexpr int kFieldFrame = 8;
constexpr int kPanelMargin = 4;
constexpr char kCaption[] = "埋单提示";

void Tell(const QString& text, const QString& caption = kCaption, PromptIcon icon = PromptIcon::Information)
{
    TradeMessageBox({.text = text, .caption = caption, .icon = icon});
}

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

constexpr char kSentText[] = "这笔预埋单已经发送,不能再次发送!";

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
        page->addWidget(MakePanel(), 0, Qt::AlignTop);
    }
    page->addLayout(right, 1);
    setFocusProxy(m_list);
}

// Two fields a row, so that the panel stands as low as the list beside it in the terminal's trading bar; the values
// are short codes and figures.
QWidget* CParkedOrderView::MakePanel()
{
    auto* panel = new QGroupBox("预埋单");
    auto* rows = new QGridLayout(panel);
    rows->setContentsMargins(kPanelMargin, kMargin, kPanelMargin, kMargin);
    rows->setVerticalSpacing(kMargin);
    const int fieldWidth = panel->fontMetrics().horizontalAdvance(QString(kPanelFieldDigits, '0')) + kFieldFrame;
    int field = 0;
    const auto addRow = [&](const char* label, QLineEdit* edit) {
        edit->setFixedWidth(fieldWidth);
        auto* caption = new QLabel(label);
        caption->setBuddy(edit);
        rows->addWidget(caption, field / 2, field % 2 * 2, Qt::AlignRight);
        rows->addWidget(edit, field / 2, field % 2 * 2 + 1);
        ++field;
    };
    const std::pair<const char*, const char*> texts[] = {{"席位号:", "panelSeat"},    {"交易编码:", "panelTradingCode"},
                                                         {"合约:", "panelContract"},  {"投保标志:", "panelHedge"},
                                                         {"买卖:", "panelDirection"}, {"开平:", "panelOffset"}};
    for (const auto& [label, name] : texts) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        addRow(label, edit);
        m_panelTexts.push_back(edit);
    }
    m_panelPrice = new QLineEdit;
    m_panelPrice->setObjectName("panelPrice");
    m_panelLots = new QLineEdit;
    m_panelLots->setObjectName("panelLots");
    // A price and a count: keys reach them as typed, whatever the input method is doing.
    SwitchImeOff(*m_panelPrice);
    SwitchImeOff(*m_panelLots);
    addRow("价格:", m_panelPrice);
    addRow("数量:", m_panelLots);
    connect(m_panelPrice, &QLineEdit::returnPressed, m_panelLots, [this] { m_panelLots->setFocus(); });
    connect(m_panelLots, &QLineEdit::returnPressed, this, [this] { SendPanelOrder(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MakeTradeButton("下单", "panelSend", this, [this] { SendPanelOrder(); }));
    buttons->addWidget(MakeTradeButton("删除", "panelDelete", this, [this] { DeletePanelOrder(); }));
    buttons->addWidget(MakeTradeButton("取消", "panelClear", this, [this] {
        ClearPanel();
        m_panelPrice->setFocus();
    }));
    rows->addLayout(buttons, field / 2 + 1, 0, 1, 4);
    return panel;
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

void CParkedOrderView::ShowInPanel()
{
    if (!MayAct())
        return;
    const int row = m_list->GetSelectedRow();
    if (row < 0)
        return;
    const int key = int(m_list->Row(row).key);
    if (size_t(key) >= m_futures.size())
        return;
    if (StateOf(key) == ParkedState::Sent)
        return Tell(kSentText, "预埋单提示", PromptIcon::Warning);
    const futures_parked_order& order = m_futures[key];
    const QStringList cells = FuturesParkedOrderCells(order);
    const QString texts[] = {order.seat.Text() + "," + order.exchange.Text(),
                             order.tradingCode.Text(),
                             order.contract.Text(),
                             cells[10],
                             cells[2],
                             cells[3]};
    for (size_t text = 0; text < std::size(texts); ++text)
        m_panelTexts[text]->setText(texts[text]);
    m_panelPrice->setText(cells[4]);
    m_panelLots->setText(cells[5]);
    m_panelKey = key;
    m_panelPrice->setFocus();
    m_panelPrice->selectAll();
}

void CParkedOrderView::ClearPanel()
{
    for (QLineEdit* edit : m_panelTexts)
        edit->clear();
    m_panelPrice->clear();
    m_panelLots->clear();
    m_panelKey = -1;
}

void CParkedOrderView::SendPanelOrder()
{
    if (!MayAct() || size_t(m_panelKey) >= m_futures.size())
        return;
    const QString price = m_panelPrice->text().trimmed();
    const QString lots = m_panelLots->text().trimmed();
    const auto refuse = [](QLineEdit* edit, const QString& text, PromptIcon icon) {
        Tell(text, "提示", icon);
        edit->setFocus();
        edit->selectAll();
    };
    if (price.isEmpty())
        return refuse(m_panelPrice, "请输入价格!", PromptIcon::Information);
    // What goes out is the text itself, so it must be a plain decimal.
    static const QRegularExpression decimal("^\\d+(\\.\\d{1,3})?$");
    static const QRegularExpression whole("^\\d+$");
    if (!decimal.match(price).hasMatch() || price.toDouble() <= 0)
        return refuse(m_panelPrice, "输入的价格无效", PromptIcon::Warning);
    if (lots.isEmpty())
        return refuse(m_panelLots, "请输入数量!", PromptIcon::Information);
    if (!whole.match(lots).hasMatch() || lots.toInt() <= 0)
        return refuse(m_panelLots, "输入的数量无效!", PromptIcon::Warning);
    const int key = m_panelKey;
    if (StateOf(key) == ParkedState::Sent)
        return Tell(kSentText, "预埋单提示", PromptIcon::Warning);
    const futures_order order = ParkedFuturesOrder(m_futures[key], price, lots.toInt());
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    const int slot = g_nKhhIndex;
    const QString fundAccount = CurrentSession().fundAccount;
    if (StateOf(key) == ParkedState::Unknown) {
        const bool again = AskUser(this, {.text = ParkedUnknownQuestion(1),
                                          .caption = "预埋单提示",
                                          .buttons = TradeButtons::OkCancel,
                                          .icon = PromptIcon::Warning});
        if (!self || !again)
            return;
    }
    const bool confirmed = AskUser(this, {.text = ParkedFuturesConfirmationText(order) + "\r\n",
                                          .caption = "提示",
                                          .buttons = TradeButtons::OkCancel,
                                          .icon = PromptIcon::Question,
                                          .passwordCheck = PasswordCheck::Order,
                                          .largeFont = true});
    if (!self || !confirmed || !SameAccount(slot, fundAccount) || m_panelKey != key)
        return;
    m_stateUnwritable = false;
    EndRequest(*this, false);
    m_panelOrder = order.openClose;
    m_panelSending = key;
    const Marking marking = SendMarked(key, [&] { return SendFuturesOrder(order, Tag()) != 0; });
    if (marking == Marking::Sent)
        return;
    m_panelOrder.reset();
    EndRequest(*this, true);
    if (marking == Marking::ChangedElsewhere)
        TellChangedElsewhere(ParkedElsewhereText(m_elsewhereState, "这次没有发送!"));
    else if (marking == Marking::NotSent)
        Tell(Format("%s交易请求不成功!", GetOffsetFlagText(order.openClose)), "提示", PromptIcon::Warning);
}

void CParkedOrderView::OnPanelAnswer(const trade_answer& answer)
{
    const int openClose = *std::exchange(m_panelOrder, std::nullopt);
    // The order's fate is written before anything is told.
    RecordFate(m_panelSending, FateOf(answer));
    EndRequest(*this, true);
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::Order));
    if (!record)
        Tell("创建字典数据错误,建议立刻查询当日委托!", "提示");
    else if (!record->Succeeded())
        Tell(record->GetErrmsg(), "失败");
    else
        Tell(Format("%s交易,期货系统返回的合同号:%s", GetOffsetFlagText(openClose),
                    record->FirstLine().GetItemValueFromID(FieldId::ContractNumber)),
             "提示");
}

// Only the record shown leaves the file, though others may carry the same number.
void CParkedOrderView::DeletePanelOrder()
{
    if (!MayAct())
        return;
    const int row = m_panelKey >= 0 ? m_list->RowOfKey(m_panelKey) : -1;
    if (row >= 0) {
        m_list->CheckAllRows(false);
        m_list->SetRowCheck(row, true);
        const QPointer self(this);
        if (DeleteTickedOrders() && self)
            ClearPanel();
        if (!self)
            return;
    }
    m_panelPrice->setFocus();
}
