#include "trading/orders/order_view.h"

#include "trading/controls/edit_helpers.h"
#include "trading/orders/buy_sell_view.h"
#include "trading/orders/choice_dlg.h"
#include "trading/orders/flash_order_dlg.h"
#include "trading/orders/order_form.h"
#include "trading/orders/positions.h"
#include "trading/orders/quote_panel.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/column_order_dlg.h"
#include "trading/pages/page_messages.h"
#include "trading/pages/page_table.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCodeLength = 6;

OrderSide SideOf(PageId id)
{
    return id == PageId::WarrantExercise                    ? OrderSide::Exercise
           : id == PageId::Sell || id == PageId::MarketSell ? OrderSide::Sell
                                                            : OrderSide::Buy;
}

OrderKinds KindsOf(PageId id)
{
    if (id == PageId::MarketBuy || id == PageId::MarketSell)
        return OrderKinds::MarketOnly;
    return id == PageId::WarrantExercise || g_serverOptions.singleMarketOrders ? OrderKinds::LimitOnly
                                                                               : OrderKinds::Both;
}

} // namespace

void RegisterOrderPages()
{
    RegisterPages({PageId::Buy, PageId::MarketBuy, PageId::Sell, PageId::MarketSell, PageId::WarrantExercise},
                  {MakePage<COrderView>});
    RegisterBuySellPage();
    g_runQuickOrder = RunQuickOrder;
}

COrderView::COrderView(PageId id)
    : COrderPage(id), m_side(SideOf(id)), m_form(new COrderForm(m_side, KindsOf(id))), m_panel(new COrderQuotePanel),
      m_list(new CQueryListCtrl), m_sender(this, Tag())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 4, 2);
    row->addWidget(m_form);
    row->addWidget(m_panel);
    row->addWidget(m_list, 1);
    m_list->setObjectName("positions");
    m_list->SetTitle("股份查询");
    ConnectInputs();
}

void COrderView::ConnectInputs()
{
    // Whatever may open a dialog is queued, so that it does not run inside a child's event.
    constexpr auto kQueued = Qt::QueuedConnection;
    connect(m_form->code, &QLineEdit::textEdited, this, &COrderView::OnCodeEdited, kQueued);
    connect(m_form, &COrderForm::CodeConfirmed, this, &COrderView::ProcessCode);
    connect(m_form, &COrderForm::TermsChanged, this, &COrderView::RequestMaxQuantityIfChanged);
    connect(m_form, &COrderForm::Submitted, this, &COrderView::SubmitOrder, kQueued);
    connect(m_form->holder, &QComboBox::currentIndexChanged, this, &COrderView::OnHolderChanged);
    connect(m_panel, &COrderQuotePanel::PriceChosen, this, [this](double price, bool submit) {
        if (!g_tradeSettings.fillPriceOnClick || !m_form->TakesPrice() || m_sender.IsBusy())
            return;
        m_form->price->setText(PriceText(price, m_security.decimals));
        m_form->FocusPrice();
        if (submit)
            emit m_form->Submitted();
    });

    connect(m_list, &CQueryListCtrl::RefreshRequested, this, [this] { Ask(OrderQuestion::Positions); });
    connect(m_list, &CQueryListCtrl::OutputRequested, this, [this] { m_list->Output("股份查询"); });
    connect(m_list, &CQueryListCtrl::RowDoubleClicked, this, [this](int row) {
        const WtLine* line = CurrentSession().positions.OpenStoredAnswer(RowIndex(m_list->Row(row).key));
        if (!line || !IsReady())
            return;
        m_handOver = HoldingOf(*line);
        QMetaObject::invokeMethod(this, &COrderView::ApplyHandOver, Qt::QueuedConnection);
    });
    connect(
        &m_list->Header(), &CXHeaderCtrl::ColumnOrderRequested, this,
        [this] { Modal<CColumnOrderDlg>(StructId::Positions, this).Run(); }, kQueued);

    connect(&m_sender, &COrderSender::Confirmed, this, [this] {
        TakeHolderFromCombo(*m_form->holder);
        UpdateReadiness();
    });
    connect(&m_sender, &COrderSender::Finished, this, &COrderView::OnOrderFinished);
}

void COrderView::EnableActions(bool enable)
{
    m_form->submit->setEnabled(enable);
}

void COrderView::ResetInput(bool keepCode, bool setFocus)
{
    m_refresh.stop();
    DropCodeQuestions();
    m_security = {};
    m_holding = {};
    m_askedTerms.clear();
    m_form->ClearSecurity(keepCode);
    m_panel->SetSecurity({});
    if (setFocus)
        m_form->code->setFocus();
}

void COrderView::OnOpening(const order_input& input)
{
    m_handOver = input;
}

void COrderView::OnLeaving()
{
    m_refresh.stop();
    m_sender.Abandon();
    DropQuestions();
}

void COrderView::OnHoldersLoaded()
{
    FillHolderCombo(*m_form->holder);
    ApplyHandOver();
}

void COrderView::OnRequestEnded()
{
    DropQuestions();
    m_sender.OnRequestEnded();
    UpdateReadiness();
}

void COrderView::Activate()
{
    OpenWithHolders(*m_form->holder);
    FillPositionList(*m_list);
    if (AskPositionsUnlessHeld())
        ApplyHandOver();
}

void COrderView::ApplyHandOver()
{
    if (m_handOver.code.isEmpty() || m_form->holder->count() == 0)
        return;
    ResetInput(false, false);
    m_holding = std::exchange(m_handOver, {});
    m_form->code->setText(m_holding.code);
    ProcessCode();
}

void COrderView::OnCodeEdited()
{
    if (g_tradeSettings.autoConfirmCode && m_form->code->text().size() == kCodeLength)
        ProcessCode();
}

void COrderView::ProcessCode()
{
    const QString code = ExpandShortCode(m_form->code->text().trimmed());
    if (code.size() != kCodeLength || !FitsInput(*m_form->code) || m_sender.IsBusy())
        return;
    m_form->code->setText(code);
    if (code == m_security.code && !IsDescribed(0) && !IsPending(OrderQuestion::Quote))
        return AskAboutCode();
    if (code == m_security.code)
        return m_form->SelectHolder({});
    const std::optional<int> market = ChooseMarket(this, code);
    if (!market)
        return;

    m_security = DescribeSecurity(code, *market);
    m_askedTerms.clear();
    m_form->SetSecurity(m_security);
    m_panel->SetSecurity(m_security);
    if (m_holding.code != code)
        m_holding = {};
    m_form->price->setText(m_holding.price);

    QString holderCode = m_holding.holderCode;
    const bool handedOver = !holderCode.isEmpty();
    // A sale marks the row only where it chose the shareholder by it; a purchase marks the one that it was handed too.
    const std::optional<RowIndex> position = FindPosition(code, holderCode);
    m_list->clearSelection();
    if (position && (!handedOver || m_side != OrderSide::Sell))
        m_list->selectRow(m_list->RowOfKey(*position));
    if (position && !handedOver)
        holderCode = HoldingOf(*CurrentSession().positions.OpenStoredAnswer(*position)).holderCode;
    m_form->SelectHolder(holderCode);

    AskAboutCode();
    m_form->FocusPrice();
    ShowCodeInHost(this, *market, code);
}

void COrderView::AskAboutCode()
{
    StartLoadingCode();
    Ask(OrderQuestion::Quote);
    if (m_side != OrderSide::Sell)
        Ask(OrderQuestion::Holding);
    m_refresh.start(g_tradeSettings.quoteRefresh);
}

void COrderView::OnHolderChanged()
{
    m_form->OfferKinds(m_form->Holder().type);
    ShowMaxSellable();
    RequestMaxQuantityIfChanged();
}

bool COrderView::IsSettled() const
{
    return IsSettledBeside(m_sender);
}

bool COrderView::SendQuestion(const question& asked)
{
    switch (asked.what) {
    case OrderQuestion::Positions: return SendPositionsQuery(m_form->Holder());
    case OrderQuestion::Quote:
    case OrderQuestion::QuoteRefresh: return RequestQuote(m_form->Holder().type, m_security.code, Tag());
    case OrderQuestion::Holding:
        return m_side == OrderSide::Exercise ? Send1136(m_form->Holder(), m_security.code, Tag())
                                             : RequestHoldingOfCode(Terms(), Tag());
    case OrderQuestion::Maximum: break;
    }
    return RequestMaxQuantity(Terms(), Tag());
}

void COrderView::OnPositionsStored()
{
    FillPositionList(*m_list);
    ShowMaxSellable();
    UpdateReadiness();
    ApplyHandOver();
}

void COrderView::ShowAnswer(const question&, const trade_answer& answer)
{
    const StructId request = answer.kind == kQuoteKind         ? StructId::Quote
                             : answer.kind == kHoldingKind     ? StructId::HoldingOfCode
                             : answer.kind == kWarrantInfoKind ? StructId::WarrantInfo
                                                               : StructId::MaxQuantity;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(request));
    if (!record || !record->Succeeded()) {
        if (request == StructId::Quote) {
            m_refresh.stop();
            m_panel->SetSecurity(m_security);
            ShowMaxSellable();
        } else if (request == StructId::MaxQuantity && !record) {
            TradeMessageBox("创建字典数据错误");
        }
        return;
    }

    const WtLine& line = record->FirstLine();
    const auto text = [&](FieldId id) { return line.GetItemValueFromID(id); };
    if (!text(FieldId::Name).isEmpty())
        m_form->name->setText(text(FieldId::Name));
    if (request == StructId::Quote) {
        ApplyOrderQuote(order_quote(line));
        ShowMaxSellable();
    } else if (request == StructId::MaxQuantity) {
        ShowMaximum(line.Int(FieldId::AvailableQuantity));
    } else {
        m_form->funds->setText(PriceText(text(FieldId::Available).toDouble(), m_security.decimals));
        RequestMaxQuantityIfChanged();
    }
    if (request == StructId::WarrantInfo) {
        m_form->maximum->setText(text(FieldId::MaxQuantity));
        m_form->price->setText(text(FieldId::Price));
        m_form->price->selectAll();
        m_form->warrantKind->setCurrentIndex(line.Int(FieldId::OrderKind) == 1);
    }
}

void COrderView::ApplyOrderQuote(const order_quote& quote)
{
    m_panel->ApplyOrderQuote(quote, m_form->name->text());
    const bool handedOver = !m_holding.price.isEmpty() && m_form->price->text() == m_holding.price;
    if (!QuoteMayFillPrice(*m_form->price, g_tradeSettings.traceQuotes && !handedOver) || !m_form->price->isEnabled() ||
        m_sender.IsBusy())
        return;
    const double price =
        quote.ProposedPrice(m_side == OrderSide::Sell ? g_tradeSettings.sellPriceIndex : g_tradeSettings.buyPriceIndex);
    if (price > 0) {
        m_form->price->setText(PriceText(price, m_security.decimals));
        m_form->price->selectAll();
    }
}

void COrderView::ShowMaximum(int64_t quantity)
{
    m_form->maximum->setText(QString::number(quantity));
}

void COrderView::ShowMaxSellable()
{
    if (m_side != OrderSide::Sell || m_security.code.isEmpty())
        return;
    if (g_edition == Edition::Wemb && m_holding.holderCode == m_form->Holder().code)
        ShowMaximum(m_security.InOwnUnit(m_holding.availableQuantity.toLongLong()));
    else
        ShowMaximum(m_security.InOwnUnit(ComputeMaxSellable(m_security.code, m_form->Holder().code).quantity));
}

order_question COrderView::Terms() const
{
    const stock_order order = CurrentOrder();
    return {.holder = m_form->Holder(),
            .code = m_security.code,
            .operation = order.Operation(),
            .orderKind = order.kind.code,
            .price = order.IsMarketOrder() ? QString() : m_form->price->text(),
            .funds = m_form->funds->text()};
}

void COrderView::RequestMaxQuantityIfChanged()
{
    if (m_side != OrderSide::Buy || m_form->funds->text().isEmpty() || g_answerTargetWnd != this)
        return;
    const order_question terms = Terms();
    if (terms.orderKind == 0 && terms.price.toDouble() <= 0)
        return;
    const QString key = QStringList{terms.holder.code, terms.price, QString::number(terms.orderKind)}.join('|');
    if (std::exchange(m_askedTerms, key) != key)
        Ask(OrderQuestion::Maximum);
}

stock_order COrderView::CurrentOrder() const
{
    stock_order order = m_form->Order();
    if (m_side == OrderSide::Buy)
        return order;
    if (m_holding.holderCode == order.holder.code) {
        order.fundAccount = m_holding.fundAccount;
        order.seat = m_holding.seat;
    } else {
        TakeFromPositions(order);
    }
    return order;
}

void COrderView::SubmitOrder()
{
    if (!IsReady() || m_sender.IsBusy() || !isVisible() || !CheckHolderSelected(*m_form->holder))
        return;
    const QString code = m_form->code->text();
    if (code.size() < kCodeLength)
        return RefuseInput(m_form->code, code.isEmpty() ? "请输入证券代码!" : "请输入完整的证券代码!");
    if (!FitsInput(*m_form->code))
        return RefuseInput(m_form->code, kInvalidCodeText, PromptIcon::Warning);
    // The name, price and unit on show are another security's, or none: the user must first see this one's.
    if (code != m_security.code || !IsDescribed(0))
        return ProcessCode();
    if (m_form->TakesPrice() && m_side != OrderSide::Exercise && m_form->price->text().isEmpty())
        return RefuseInput(m_form->price, "请输入交易价格!");
    if (m_form->quantity->text().isEmpty())
        return RefuseInput(m_form->quantity, "请输入交易数量!");

    const stock_order order = CurrentOrder();
    order_bounds bounds = m_panel->Bounds();
    bounds.holderFits = SelectHolderForCode(m_form->Holder(), code).has_value();
    if (!m_form->maximum->text().isEmpty())
        bounds.maximum = m_form->maximum->text().toLongLong();
    if (const std::optional<order_refusal> refusal = CheckOrder(order, bounds))
        return m_form->Refuse(*refusal);
    m_sender.Submit(order, bounds);
}

void COrderView::OnOrderFinished(COrderSender::Outcome outcome)
{
    // A sale sent in pieces goes back to its quantity, unless its inputs were cleared.
    const bool splitSale = m_side == OrderSide::Sell && m_sender.WasSplit();
    FinishOrder(outcome, *m_form->quantity, splitSale ? *m_form->quantity : *m_form->code);
}
