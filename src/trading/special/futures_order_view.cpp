#include "trading/special/futures_order_view.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_dialog.h"
#include "trading/orders/order_form.h"
#include "trading/orders/quote_panel.h"
#include "trading/pages/column_order_dlg.h"
#include "trading/pages/page_table.h"
#include "trading/session/requester.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/rules/order_texts.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"
#include "trading/special/futures_form.h"
#include "trading/special/parked_order_file.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Its answers are told apart by their kind alone.
constexpr uint16_t kFuturesTag = 0;
constexpr int kContractLength = 6;
constexpr int kQuoteDecimals = 2;
constexpr int kMaxName = 8;
constexpr int kStopDecimals = 3;
constexpr int kDeliveryMonthLength = 4;

order_security QuotedContract(const QString& code)
{
    return {.code = code, .market = 0, .decimals = kQuoteDecimals};
}

} // namespace

void RegisterFuturesPages()
{
    RegisterPages({PageId::FuturesOrder}, {MakePage<CFuturesOrderView>});
}

CFuturesOrderView::CFuturesOrderView(PageId id)
    : CTradeView(id), m_form(new CFuturesForm), m_panel(new COrderQuotePanel), m_list(new CQueryListCtrl)
{
    MakeButtons();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 4, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(m_form);
    top->addWidget(m_panel);
    top->addStretch(1);
    column->addLayout(top);
    column->addWidget(m_list, 1);
    m_list->setObjectName("contracts");
    m_list->SetTitle("合约查询");
    m_panel->SetSecurity(QuotedContract({}));

    connect(m_list, &CQueryListCtrl::RowDoubleClicked, this, &CFuturesOrderView::OnContractDoubleClicked);
    connect(m_list, &CQueryListCtrl::RefreshRequested, this, &CFuturesOrderView::QueryContracts);
    connect(m_list, &CQueryListCtrl::OutputRequested, this, [this] { m_list->Output("合约查询"); });
    connect(
        &m_list->Header(), &CXHeaderCtrl::ColumnOrderRequested, this,
        [this] {
            if (Modal<CColumnOrderDlg>(StructId::FuturesContracts, this).Run())
                m_contracts.FillList(*m_list);
        },
        Qt::QueuedConnection);
    connect(m_form->contract, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_askedCode.isEmpty() && text.trimmed() != m_askedCode)
            LeaveContract();
        // A contract that does not fit is refused at the order, never looked up.
        if (text.trimmed().size() == kContractLength && m_form->contract->hasFocus() &&
            FitsInput(*m_form->contract->lineEdit()))
            QMetaObject::invokeMethod(this, &CFuturesOrderView::RequestHolding, Qt::QueuedConnection);
    });
}

void CFuturesOrderView::MakeButtons()
{
    // Where the user notes a price to take profit or to stop a loss at; no order names them yet.
    auto* stops = new QHBoxLayout;
    auto* takeProfit = new QCheckBox("止盈");
    takeProfit->setObjectName("takeProfit");
    stops->addWidget(takeProfit);
    for (const auto& [name, caption] : {std::pair{"profitPrice", ""}, std::pair{"lossPrice", "止损"}}) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        ValidateEditInput(*edit, InputClass::Decimal, kStopDecimals, Misfit::Kept);
        RefuseMisfitOnLeaving(*edit);
        if (*caption)
            stops->addWidget(new QLabel(caption));
        stops->addWidget(edit, 1);
        stops->addWidget(MakeSpinButtons(*edit, [edit](int steps) { StepPriceEdit(*edit, kStopDecimals, steps); }));
    }
    m_form->Rows().addRow(stops);
    m_submit = MakeTradeButton("普通委托", "submit", m_form, [this] { SubmitOrder(); });
    m_marketOrder = MakeTradeButton("市价委托", "marketOrder", m_form, [this] { OnMarketOrder(); });
    m_parkOrder = MakeTradeButton("埋单委托", "parkOrder", m_form, [this] { AddParkedOrder(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_submit);
    buttons->addWidget(m_marketOrder);
    buttons->addWidget(m_parkOrder);
    m_form->Rows().addRow(buttons);
    m_form->setFixedWidth(fontMetrics().horizontalAdvance("股") * 22);

    ChainFields(
        {m_form->direction, m_form->offset, m_form->contract, m_form->tradingCode, m_form->price, m_form->quantity},
        [this] { QMetaObject::invokeMethod(this, &CFuturesOrderView::SubmitOrder, Qt::QueuedConnection); });
    for (QWidget* watched : {static_cast<QWidget*>(m_form->price), static_cast<QWidget*>(m_form->quantity),
                             static_cast<QWidget*>(m_form->hedge)})
        watched->installEventFilter(this);
}

bool CFuturesOrderView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == m_form->price)
        QMetaObject::invokeMethod(this, &CFuturesOrderView::RequestHolding, Qt::QueuedConnection);
    if (event->type() == QEvent::FocusIn && watched == m_form->quantity)
        m_form->quantity->selectAll();
    if (event->type() == QEvent::KeyPress && watched == m_form->hedge) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QMetaObject::invokeMethod(this, &CFuturesOrderView::SubmitOrder, Qt::QueuedConnection);
            return true;
        }
    }
    return CTradeView::eventFilter(watched, event);
}

void CFuturesOrderView::SetReady(bool ready)
{
    CTradeView::SetReady(ready);
    // After the answer that made it ready has been dealt with, which may start another request.
    if (ready && m_lookUpWhenReady)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (std::exchange(m_lookUpWhenReady, false) && isVisible() &&
                    m_form->contract->currentText().trimmed().size() == kContractLength)
                    RequestHolding();
            },
            Qt::QueuedConnection);
}

void CFuturesOrderView::EnableActions(bool enable)
{
    m_submit->setEnabled(enable);
    m_marketOrder->setEnabled(enable);
    m_parkOrder->setEnabled(enable);
}

void CFuturesOrderView::ResetInput(bool keepCode, bool setFocus)
{
    m_form->Clear(keepCode);
    LeaveContract();
    m_leftCode.clear();
    if (setFocus)
        m_form->contract->setFocus();
}

void CFuturesOrderView::OnLeaving()
{
    m_refresh.Stop();
}

MsgResult CFuturesOrderView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED:
    case UM_RESET_INPUT: Activate(); return 1;
    case UM_PAGE_REFRESH:
        m_contractsShown = false;
        QueryContracts();
        return 1;
    case UM_ANSWER_ARRIVED: OnAnswerArrived(); return 1;
    case UM_CODE_ENTERED: RequestQuote(); return 1;
    case UM_SHOW_LIST:
        if (m_contractsShown)
            m_contracts.FillList(*m_list);
        return 1;
    case UM_REQUEST_ENDED: {
        // A lost line or a time-out: whether an order went through is for the user to look up. What he typed stays.
        const bool orderLost = std::exchange(m_orderOut, std::nullopt).has_value();
        m_orderInProgress = false;
        m_form->direction->setFocus();
        m_contracts.OnRequestEnded();
        m_contractsShown = true; // a refresh that will not come leaves the rows that were stored
        if (!IsReady())
            EndRequest(*this, true);
        if (orderLost)
            KeepContract(false);
        OnRequestLost(wParam == kLineRestored);
        return 1;
    }
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

void CFuturesOrderView::Activate()
{
    m_form->contract->setFocus();
    ResetInput(false, true);
    QueryContracts();
    FillTradingCodeCombo(*m_form->tradingCode);
}

void CFuturesOrderView::QueryContracts()
{
    EndRequest(*this, false);
    if (!m_contracts.Fetch(kFuturesTag))
        EndRequest(*this, true);
}

void CFuturesOrderView::OnAnswerArrived()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(kFuturesTag);
    if (!answer)
        return;
    switch (answer->kind) {
    case kFuturesQueryKind: return OnContractsAnswer(*answer);
    case kFuturesHoldingKind: return OnHoldingAnswer(*answer);
    case kQuoteKind: return OnQuoteAnswer(*answer);
    case kFuturesOrderKind: return OnOrderAnswer(*answer);
    default: EndRequest(*this, true);
    }
}

void CFuturesOrderView::OnContractsAnswer(const trade_answer& answer)
{
    const QPointer self(this);
    if (!m_contracts.OnAnswer(answer) || !self)
        return;
    m_contractsShown = true;
    m_contracts.FillCombo(*m_form->contract);
    m_contracts.FillList(*m_list);
    EndRequest(*this, true);
}

void CFuturesOrderView::OnContractDoubleClicked(int row)
{
    const WtLine* line = m_contracts.Answers().OpenStoredAnswer(RowIndex(m_list->Row(row).key));
    if (!line || !IsReady())
        return;
    m_form->contract->setEditText(line->GetItemValueFromID(FieldId::Code));
    if (m_form->price->hasFocus())
        RequestHolding();
    else
        m_form->price->setFocus();
}

void CFuturesOrderView::RequestHolding()
{
    const QString code = m_form->contract->currentText().trimmed();
    m_lookUpWhenReady = false;
    // A contract that does not fit is refused at the order, never looked up.
    if (code.isEmpty() || code == m_askedCode || !FitsInput(*m_form->contract->lineEdit()))
        return;
    m_lookUpWhenReady = m_orderInProgress || !IsReady();
    if (m_lookUpWhenReady)
        return;
    m_refresh.Stop();
    // Back to the contract that the field was edited away from: the price and lots typed for it stay.
    if (code != m_leftCode)
        ResetInput(true, false);
    m_leftCode.clear();
    m_askedCode = code;
    EndRequest(*this, false);
    m_holdingOut = true;
    const QPointer self(this);
    if (!RequestFuturesHolding(code, kFuturesTag) && self) {
        m_holdingOut = false;
        EndRequest(*this, true);
        ResetInput(true, true);
    }
}

void CFuturesOrderView::OnHoldingAnswer(const trade_answer& answer)
{
    m_holdingOut = false;
    EndRequest(*this, true);
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::HoldingOfCode));
    if (m_askedCode != m_form->contract->currentText().trimmed())
        return ResetInput(true, false);
    if (!record || !record->Succeeded()) {
        // The order can still go out, without the holding's unit; the same code is not asked again until it changes,
        // so that the focus coming back to the price does not ask it once more.
        const QString code = m_askedCode;
        ResetInput(true, false);
        m_askedCode = code;
        const QString reason = record ? ",期货系统返回的原因:\r\n" + record->GetErrmsg() : QString();
        return TradeMessageBox(Format("查询合约%s的持仓失败%s", code, reason), PromptIcon::Warning);
    }
    const WtLine& line = record->FirstLine();
    m_unit = int(line.Double(FieldId::FuturesUnit));
    m_exchange = line.Int(FieldId::Market);
    m_form->funds->setText(MoneyText(line.Double(FieldId::Available)));
    m_panel->SetSecurity(QuotedContract(m_askedCode));
    m_quoteDue = false;
    RequestQuote();
    StartRefresh();
}

void CFuturesOrderView::StartRefresh()
{
    m_refresh.Start(g_tradeSettings.quoteRefresh, [this] {
        StartRefresh();
        RefreshQuote();
    });
}

// A tick that finds the last quote unanswered, or the line down, leaves the prices on show old: the panel says so. A
// refresh never joins the making of a new line, whose failure the user would then be told of again and again.
void CFuturesOrderView::RefreshQuote()
{
    if (g_tradingLocked)
        return;
    if (!MainSession().IsLoggedIn() || !m_quoteDue) {
        if (m_quotedAt)
            m_panel->ShowOutdated(Clock::Ticks() - *m_quotedAt);
        return;
    }
    m_quoteDue = false;
    RequestQuote();
}

void CFuturesOrderView::OnRequestLost(bool lineRestored)
{
    if (std::exchange(m_holdingOut, false))
        m_leftCode = std::exchange(m_askedCode, {});
    // A quote is awaited only while none is due.
    if (!std::exchange(m_quoteDue, true) && m_quotedAt)
        m_panel->ShowOutdated(Clock::Ticks() - *m_quotedAt);
    if (!lineRestored || !isVisible())
        return;
    // The contract on show, whose holding was lost, keeps the price and lots typed for it.
    if (m_askedCode.isEmpty() && !m_leftCode.isEmpty() && m_leftCode == m_form->contract->currentText().trimmed())
        return RequestHolding();
    if (m_contracts.Answers().ReceivedLines() == 0)
        return QueryContracts();
    if (m_refresh.IsActive())
        RefreshQuote();
}

void CFuturesOrderView::RequestQuote()
{
    if (m_askedCode.isEmpty())
        return;
    if (!RequestFuturesQuote(m_exchange, m_askedCode, kFuturesTag)) {
        m_quoteDue = true;
        m_refresh.Stop();
        ClearQuote();
    }
}

void CFuturesOrderView::OnQuoteAnswer(const trade_answer& answer)
{
    m_quoteDue = true;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::Quote));
    if (!record || !record->Succeeded()) {
        m_refresh.Stop();
        return ClearQuote();
    }
    const WtLine& line = record->FirstLine();
    if (m_askedCode.isEmpty() || (line.GetItemValueFromID(FieldId::Code) != m_askedCode && line.Has(FieldId::Code)))
        return;
    EndRequest(*this, !m_orderOut && !m_contracts.IsLoading());
    if (const QString name = line.GetItemValueFromID(FieldId::Name).left(kMaxName); !name.isEmpty())
        m_form->name->setText(name);
    const order_quote quote(line);
    m_panel->ApplyOrderQuote(quote, m_form->name->text());
    m_quotedAt = Clock::Ticks();
    ProposePrice(quote);
}

void CFuturesOrderView::ProposePrice(const order_quote& quote)
{
    if (m_orderInProgress || !QuoteMayFillPrice(*m_form->price, g_tradeSettings.traceQuotes))
        return;
    const double price = quote.ProposedPrice(g_tradeSettings.buyPriceIndex);
    m_form->SetQuotedPrice(price > 0 ? Format("%.2f", price) : QString());
    if (m_form->price->text().isEmpty())
        return m_form->quantity->setFocus();
    if (m_form->price->hasFocus())
        m_form->price->selectAll();
}

void CFuturesOrderView::ClearQuote()
{
    m_quotedAt = {};
    m_panel->SetSecurity(QuotedContract(m_askedCode));
}

void CFuturesOrderView::LeaveContract()
{
    m_refresh.Stop();
    m_leftCode = std::exchange(m_askedCode, {});
    m_unit = 0;
    m_form->ForgetContract();
    ClearQuote();
}

std::optional<size_t> CFuturesOrderView::ConfirmOrder(const futures_input& input)
{
    if (const std::optional<futures_refusal> refusal = CheckFuturesInput(input)) {
        if (refusal->contractMisfit) {
            RefuseMisfit(*m_form->contract);
            return std::nullopt;
        }
        using enum futures_refusal::Input;
        QWidget* field = refusal->input == Direction  ? static_cast<QWidget*>(m_form->direction)
                         : refusal->input == Contract ? static_cast<QWidget*>(m_form->contract)
                         : refusal->input == Price    ? static_cast<QWidget*>(m_form->price)
                                                      : static_cast<QWidget*>(m_form->quantity);
        RefuseInput(field, refusal->text, refusal->warning ? PromptIcon::Warning : PromptIcon::Information);
        return std::nullopt;
    }
    const std::optional<size_t> entry = m_form->TradingCodeEntry();
    if (!entry) {
        RefuseInput(m_form->tradingCode, "请选择交易编码!");
        return std::nullopt;
    }
    m_orderInProgress = true;
    const QPointer self(this);
    const int slot = g_nKhhIndex;
    const bool confirmed = AskUser(this, {.text = FuturesConfirmationText(input),
                                          .buttons = TradeButtons::OkCancel,
                                          .icon = PromptIcon::Question,
                                          .passwordCheck = PasswordCheck::Order,
                                          .largeFont = true});
    if (!self)
        return std::nullopt;
    // What was confirmed for one account never goes out for another.
    if (!confirmed || slot != g_nKhhIndex || *entry >= CurrentSession().holders.entries.size()) {
        m_orderInProgress = false;
        return std::nullopt;
    }
    return entry;
}

void CFuturesOrderView::SubmitOrder()
{
    if (m_orderInProgress || !IsReady() || !isVisible())
        return;
    const futures_input input = m_form->Input();
    const QPointer self(this);
    const std::optional<size_t> entry = ConfirmOrder(input);
    if (!self || !entry)
        return;
    const holder_entry& holder = CurrentSession().holders.entries[*entry];
    const futures_order order{.direction = input.direction == 1 ? OrderOperation::Sell : OrderOperation::Buy,
                              .openClose = input.offset,
                              .contract = input.contract,
                              .holder = holder,
                              .seat = holder.seat,
                              .price = input.price,
                              .quantity = input.quantity.toInt(),
                              // The unit is that of the contract's holding, where it was asked.
                              .unit = input.contract == m_askedCode ? m_unit : 0,
                              .hedge = input.hedge};
    m_refresh.Stop();
    EndRequest(*this, false);
    m_orderOut = input.offset;
    const bool sent = SendFuturesOrder(order, kFuturesTag);
    if (!self || sent)
        return;
    m_orderOut.reset();
    m_orderInProgress = false;
    EndRequest(*this, true);
    TradeMessageBox(Format("%s交易请求不成功!", GetOffsetFlagText(input.offset)), PromptIcon::Warning);
    if (self)
        KeepContract(false);
}

void CFuturesOrderView::OnOrderAnswer(const trade_answer& answer)
{
    const std::optional<int> sent = std::exchange(m_orderOut, std::nullopt);
    if (!sent)
        return EndRequest(*this, true);
    EndRequest(*this, true);
    const QString offset = GetOffsetFlagText(*sent);
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::Order));
    const bool accepted = record && record->Succeeded();
    const QPointer self(this);
    if (!record)
        TradeMessageBox("创建字典数据错误,建议立刻查询当日委托!");
    else if (!record->Succeeded())
        TradeMessageBox(offset + "交易,期货系统返回的原因:\r\n" + record->GetErrmsg(), PromptIcon::Warning);
    else
        TradeMessageBox(offset +
                        "交易,期货系统返回的合同号:" + record->FirstLine().GetItemValueFromID(FieldId::ContractNumber));
    if (!self)
        return;
    m_orderInProgress = false;
    if (accepted && g_tradeSettings.cleanAfterOrder)
        ResetInput(false, true);
    else
        KeepContract(accepted);
    m_form->direction->setFocus();
}

void CFuturesOrderView::KeepContract(bool orderAccepted)
{
    if (m_askedCode.isEmpty())
        return;
    if (!orderAccepted)
        return StartRefresh();
    // The money that the order moved is asked again; the price and lots typed for the contract stay.
    m_leftCode = std::exchange(m_askedCode, {});
    RequestHolding();
}

// The order is only kept, in the account's file of futures pre-set orders, to be sent later from their list.
void CFuturesOrderView::AddParkedOrder()
{
    if (m_orderInProgress || !IsReady() || !isVisible())
        return;
    const futures_input input = m_form->Input();
    const QPointer self(this);
    if (!ConfirmOrder(input) || !self)
        return;
    // The trading code's text is "seat code type".
    const QStringList fields = m_form->tradingCode->currentText().split(' ');
    futures_parked_order record;
    record.date = Clock::Today();
    record.contract = input.contract;
    record.direction = uint8_t(input.direction);
    record.openClose = uint8_t(input.offset);
    record.price = input.price.toFloat();
    record.lots = input.quantity.toInt();
    record.seat = fields.value(0);
    record.tradingCode = fields.value(1);
    record.exchange = fields.value(2);
    record.deliveryMonth = input.contract.right(kDeliveryMonthLength);
    record.hedge = m_form->hedge->isChecked() ? 1 : 0;
    const bool stored = AppendFuturesParkedOrder(CurrentSession().account, record);
    if (!self)
        return;
    m_orderInProgress = false;
    if (stored)
        TradeMessageBox("埋单委托填写成功!");
}

void CFuturesOrderView::OnMarketOrder()
{
    TradeMessageBox("暂不支持!");
    m_form->quantity->setFocus();
}
