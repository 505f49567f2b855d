#include "trading/orders/buy_sell_view.h"

#include "trading/controls/edit_helpers.h"
#include "trading/orders/choice_dlg.h"
#include "trading/orders/order_form.h"
#include "trading/orders/positions.h"
#include "trading/orders/quote_panel.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_messages.h"
#include "trading/pages/page_table.h"
#include "trading/session/environment.h"
#include "trading/session/host_api.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kCodeLength = 6;
constexpr int kSideWidthInCharacters = 17;

OrderSide Opposite(OrderSide side)
{
    return side == OrderSide::Buy ? OrderSide::Sell : OrderSide::Buy;
}

bool IsEnterOrDown(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
}

} // namespace

void RegisterBuySellPage()
{
    RegisterPages({PageId::BuyAndSell}, {MakePage<CBuySellView>});
}

CBuySellView::CBuySellView(PageId id)
    : COrderPage(id), m_panel(new COrderQuotePanel), m_linked(new QCheckBox("买卖关联同一支股票"))
{
    m_linked->setObjectName("linked");
    m_linked->setChecked(true);
    auto* middle = new QVBoxLayout;
    middle->addWidget(m_panel);
    middle->addWidget(m_linked);
    middle->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 4, 2);
    row->addWidget(MakeSide(kLeft), 0, Qt::AlignTop);
    row->addLayout(middle);
    row->addWidget(MakeSide(kRight), 0, Qt::AlignTop);
    row->addStretch(1);
    for (const int side : {kLeft, kRight})
        ConnectSide(side);
    connect(m_panel, &COrderQuotePanel::PriceClicked, this, &CBuySellView::OnPriceClicked);
}

QWidget* CBuySellView::MakeSide(int side)
{
    order_side& own = m_sides[side];
    own.form = new COrderForm(OrderSide::Buy, OrderKinds::Both);
    own.form->setObjectName(side == kLeft ? "left" : "right");
    // Two forms and the quote between them fit beside the function tree at 1280 x 720 and the scale of 1.5, also in
    // the terminal's trading bar, where the forms close up to what their fields need.
    own.form->setMinimumWidth(0);
    own.form->setMaximumWidth(own.form->fontMetrics().horizontalAdvance("股") * kSideWidthInCharacters);
    own.direction = new QComboBox;
    own.direction->setObjectName("direction");
    own.direction->addItems({"买入", "卖出"});
    own.form->InsertFirstRow("买卖方向:", own.direction);
    // Each side sends its order whole, in one request, whatever the settings say of splitting.
    own.sender = std::make_unique<COrderSender>(
        this, Tag(),
        sender_manner{.unsentText = "交易请求提交不成功!",
                      .notifiesSales = true,
                      .confirmation =
                          [](const stock_order& order, const order_bounds& bounds) {
                              return ConfirmationText(order, bounds, OrderWarnings::OfTheAccount);
                          },
                      .splits = false});
    SetDirection(side, side == kLeft ? OrderSide::Buy : OrderSide::Sell);
    return own.form;
}

void CBuySellView::ConnectSide(int side)
{
    // Whatever may open a dialog is queued, so that it does not run inside a child's event.
    constexpr auto kQueued = Qt::QueuedConnection;
    COrderForm* form = m_sides[side].form;
    connect(form->code, &QLineEdit::textEdited, this, [this, side] { OnCodeEdited(side); });
    connect(form, &COrderForm::CodeConfirmed, this, [this, side] { ProcessCode(side); });
    connect(form, &COrderForm::TermsChanged, this, [this, side] { UpdateMaximum(side); });
    connect(
        form, &COrderForm::Submitted, this, [this, side] { SubmitOrder(side); }, kQueued);
    connect(form->holder, &QComboBox::currentIndexChanged, this, [this, side] { OnHolderChanged(side); });
    connect(m_sides[side].direction, &QComboBox::activated, this, [this, side] { OnDirectionChosen(side); });
    for (QWidget* input :
         std::initializer_list<QWidget*>{m_sides[side].direction, form->code, form->price, form->quantity})
        input->installEventFilter(this);

    COrderSender& sender = *m_sides[side].sender;
    connect(&sender, &COrderSender::Confirmed, this, [this, form] {
        TakeHolderFromCombo(*form->holder);
        if (g_tradeSettings.cleanAfterOrder)
            m_refresh.stop();
        UpdateReadiness();
    });
    connect(&sender, &COrderSender::Finished, this,
            [this, side](COrderSender::Outcome outcome) { OnOrderFinished(side, outcome); });
}

bool CBuySellView::IsLinked() const
{
    return m_linked->isChecked();
}

bool CBuySellView::IsOrderOut() const
{
    return m_sides[kLeft].sender->IsBusy() || m_sides[kRight].sender->IsBusy();
}

void CBuySellView::EnableActions(bool enable)
{
    for (const order_side& side : m_sides)
        side.form->submit->setEnabled(enable);
}

void CBuySellView::ResetInput(bool keepCode, bool setFocus)
{
    ClearSide(m_active, keepCode, setFocus);
}

void CBuySellView::ClearSide(int side, bool keepCode, bool setFocus)
{
    order_side& own = m_sides[side];
    order_side& other = Other(side);
    m_refresh.stop();
    DropCodeQuestions();
    SetSideSecurity(own, {});
    own.holderText.clear();
    own.form->quantity->clear();
    if (!keepCode) {
        own.form->code->clear();
        // A linked side loses its code too, and with it all that the code described.
        if (IsLinked()) {
            other.form->code->clear();
            SetSideSecurity(other, {});
            other.holderText.clear();
        }
    }
    if (own.form->code->text().isEmpty() && other.form->code->text().isEmpty())
        m_panel->SetSecurity({});
    if (setFocus)
        own.form->code->setFocus();
}

void CBuySellView::SetSideSecurity(order_side& target, const order_security& security)
{
    // 100 shares typed for one security must not stand as 100 lots of the next.
    if (!security.code.isEmpty() && security.unit != target.security.unit)
        target.form->quantity->clear();
    target.security = security;
    target.bounds = {};
    target.askedTerms.clear();
    target.form->SetSecurity(security);
}

void CBuySellView::OnLeaving()
{
    m_refresh.stop();
    for (order_side& side : m_sides)
        side.sender->Abandon();
    DropQuestions();
}

void CBuySellView::OnRequestEnded()
{
    DropQuestions();
    for (order_side& side : m_sides)
        side.sender->OnRequestEnded();
    UpdateReadiness();
    if (IsReady())
        m_sides[kLeft].form->code->setFocus();
}

void CBuySellView::Activate()
{
    FetchHolderList();
    StartAfresh();
    if (!HasCurrentPositions())
        Ask(OrderQuestion::Positions, kLeft);
    else
        UpdateReadiness();
}

void CBuySellView::StartAfresh()
{
    ClearSide(kRight, false, false);
    ClearSide(kLeft, false, true);
    m_active = m_quoted = kLeft;
    for (const int side : {kLeft, kRight}) {
        FillHolderCombo(*m_sides[side].form->holder);
        OnHolderChanged(side);
    }
}

void CBuySellView::SetDirection(int side, OrderSide direction)
{
    order_side& own = m_sides[side];
    own.side = direction;
    own.askedTerms.clear();
    own.direction->setCurrentIndex(direction == OrderSide::Sell);
    own.form->SetSide(direction);
    own.form->submit->setText(direction == OrderSide::Buy ? "买入确认" : "卖出确认");
}

void CBuySellView::OnDirectionChosen(int side)
{
    const OrderSide chosen = m_sides[side].direction->currentIndex() == 1 ? OrderSide::Sell : OrderSide::Buy;
    if (chosen == m_sides[side].side)
        return;
    SetDirection(side, chosen);
    if (IsLinked())
        SetDirection(1 - side, Opposite(chosen));
    else
        Other(side).form->maximum->clear();
}

void CBuySellView::OnCodeEdited(int side)
{
    const QString code = m_sides[side].form->code->text();
    if (IsLinked())
        Other(side).form->code->setText(code);
    m_active = side;
    if (g_tradeSettings.autoConfirmCode && code.size() == kCodeLength)
        QMetaObject::invokeMethod(
            this, [this, side] { ProcessCode(side); }, Qt::QueuedConnection);
}

void CBuySellView::ProcessCode(int side)
{
    order_side& own = m_sides[side];
    const QString code = ExpandShortCode(own.form->code->text().trimmed());
    if (code.size() != kCodeLength || !FitsInput(*own.form->code) || IsOrderOut())
        return;
    m_active = side;
    const bool linked = IsLinked();
    own.form->code->setText(code);
    if (linked)
        Other(side).form->code->setText(code);
    const bool known = code == own.security.code && (!linked || Other(side).security.code == code);
    if (known && !IsDescribed(side) && !IsPending(OrderQuestion::Quote))
        return AskAboutCode(side);
    if (known) {
        if (own.form->holder->currentText() != own.holderText)
            own.form->SelectHolder({});
        own.form->price->selectAll();
        return;
    }
    const std::optional<int> market = ChooseMarket(this, code);
    if (!market)
        return;

    m_refresh.stop();
    const order_security security = DescribeSecurity(code, *market);
    SetSideSecurity(own, security);
    if (linked)
        SetSideSecurity(Other(side), security);
    m_quoted = side;
    m_panel->SetSecurity(security);

    const std::optional<RowIndex> position = FindPosition(code);
    own.form->SelectHolder(position ? HoldingOf(*CurrentSession().positions.OpenStoredAnswer(*position)).holderCode
                                    : QString());
    own.holderText = own.form->holder->currentText();
    if (linked) {
        Other(side).form->SelectHolder(own.form->Holder().code);
        Other(side).holderText = Other(side).form->holder->currentText();
    }

    AskAboutCode(side);
    own.form->FocusPrice();
    ShowCodeInHost(this, *market, code);
}

void CBuySellView::AskAboutCode(int side)
{
    m_quoted = side;
    StartLoadingCode();
    Ask(OrderQuestion::Quote, side);
    Ask(OrderQuestion::Holding, side);
    m_refresh.start(g_tradeSettings.quoteRefresh);
}

void CBuySellView::OnHolderChanged(int side)
{
    m_sides[side].form->OfferKinds(m_sides[side].form->Holder().type);
    UpdateMaximum(side);
}

bool CBuySellView::IsSettled() const
{
    return !IsPending(OrderQuestion::Positions) && !IsOrderOut();
}

bool CBuySellView::SendQuestion(const question& asked)
{
    const order_side& own = m_sides[asked.side];
    switch (asked.what) {
    case OrderQuestion::Positions: return SendPositionsQuery(m_sides[kLeft].form->Holder());
    case OrderQuestion::Quote:
    case OrderQuestion::QuoteRefresh: return RequestQuote(own.form->Holder().type, own.security.code, Tag());
    case OrderQuestion::Holding: {
        // The funds, which both sides show, are those of a purchase.
        order_question terms = Terms(asked.side);
        terms.operation = terms.orderKind > 0 ? OrderOperation::MarketBuy : OrderOperation::Buy;
        return RequestHoldingOfCode(terms, Tag());
    }
    case OrderQuestion::Maximum: break;
    }
    return RequestMaxQuantity(Terms(asked.side), Tag());
}

void CBuySellView::OnOrderAnswer(const trade_answer& answer)
{
    // Only one order is ever out: the answer is that side's.
    for (order_side& side : m_sides)
        if (side.sender->IsBusy())
            return side.sender->OnAnswer(answer);
}

void CBuySellView::OnPositionsStored()
{
    for (const int side : {kLeft, kRight})
        if (m_sides[side].side == OrderSide::Sell)
            UpdateMaximum(side);
    UpdateReadiness();
}

void CBuySellView::ShowAnswer(const question& asked, const trade_answer& answer)
{
    const int side = asked.side;
    const QString code = m_sides[side].security.code;
    const StructId request = answer.kind == kQuoteKind     ? StructId::Quote
                             : answer.kind == kHoldingKind ? StructId::HoldingOfCode
                                                           : StructId::MaxQuantity;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(request));
    if (!record || !record->Succeeded()) {
        if (request == StructId::Quote) {
            m_refresh.stop();
            m_panel->SetSecurity(m_sides[side].security);
        } else if (request == StructId::MaxQuantity) {
            // A maximum that the centre refused leaves the one on show; one that cannot be read is told.
            const QPointer self(this);
            if (!record)
                TradeMessageBox("创建字典数据错误");
            if (self)
                FocusAfterMaximum();
        }
        return;
    }

    const WtLine& line = record->FirstLine();
    const auto text = [&](FieldId id) { return line.GetItemValueFromID(id); };
    if (request == StructId::MaxQuantity) {
        m_sides[side].form->maximum->setText(QString::number(line.Int(FieldId::AvailableQuantity)));
        return FocusAfterMaximum();
    }
    // Name and funds go to each side that shows the security.
    for (order_side& own : m_sides) {
        if (own.security.code != code)
            continue;
        if (!text(FieldId::Name).isEmpty())
            own.form->name->setText(text(FieldId::Name));
        if (request == StructId::HoldingOfCode)
            own.form->funds->setText(PriceText(text(FieldId::Available).toDouble(), own.security.decimals));
    }
    if (request == StructId::Quote)
        return ApplyOrderQuote(order_quote(line));
    m_focusPriceAfterMaximum = true;
    for (const int own : {kLeft, kRight})
        if (m_sides[own].security.code == code)
            UpdateMaximum(own);
}

void CBuySellView::ApplyOrderQuote(const order_quote& quote)
{
    const order_side& quoted = m_sides[m_quoted];
    m_panel->ApplyOrderQuote(quote, quoted.form->name->text());
    for (order_side& own : m_sides)
        if (own.security.code == quoted.security.code)
            own.bounds = m_panel->Bounds();

    // The quoted side, and the other where the two are linked, get the price that their direction proposes.
    for (const int side : {m_quoted, 1 - m_quoted}) {
        order_side& own = m_sides[side];
        if (side != m_quoted && (!IsLinked() || own.security.code != quoted.security.code))
            continue;
        if (!QuoteMayFillPrice(*own.form->price, g_tradeSettings.traceQuotes) || own.sender->IsBusy())
            continue;
        // A choice that proposes no price, or a quote without one, empties the box.
        const double price = quote.ProposedPrice(own.side == OrderSide::Sell ? g_tradeSettings.sellPriceIndex
                                                                             : g_tradeSettings.buyPriceIndex);
        own.form->price->setText(price > 0 ? PriceText(price, own.security.decimals) : QString());
        own.form->price->selectAll();
    }
}

void CBuySellView::FocusAfterMaximum()
{
    // Whoever is typing into another box meanwhile, or works outside the page, keeps his keys there.
    const COrderForm& form = *m_sides[m_active].form;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != form.price && (qobject_cast<const QLineEdit*>(focus) || !isAncestorOf(focus)))
        return;
    if (m_focusPriceAfterMaximum)
        return m_sides[m_active].form->FocusPrice();
    form.quantity->setFocus();
    form.quantity->selectAll();
}

void CBuySellView::UpdateMaximum(int side)
{
    order_side& own = m_sides[side];
    if (own.side == OrderSide::Buy)
        return RequestMaxQuantityIfChanged(side);
    if (own.security.code.isEmpty())
        return;
    const int64_t held = ComputeMaxSellable(own.security.code, own.form->Holder().code).quantity;
    own.form->maximum->setText(QString::number(own.security.InOwnUnit(held)));
}

order_question CBuySellView::Terms(int side) const
{
    const order_side& own = m_sides[side];
    const stock_order order = CurrentOrder(side);
    return {.holder = own.form->Holder(),
            .code = own.security.code,
            .operation = order.Operation(),
            .orderKind = order.kind.code,
            .price = order.IsMarketOrder() ? QString() : own.form->price->text(),
            .funds = own.form->funds->text()};
}

void CBuySellView::RequestMaxQuantityIfChanged(int side)
{
    order_side& own = m_sides[side];
    if (own.side != OrderSide::Buy || own.form->funds->text().isEmpty() || g_answerTargetWnd != this)
        return;
    const order_question terms = Terms(side);
    if (terms.orderKind == 0 && terms.price.toDouble() <= 0)
        return;
    const QString key =
        QStringList{terms.code, terms.holder.code, terms.price, QString::number(terms.orderKind)}.join('|');
    if (std::exchange(own.askedTerms, key) != key)
        Ask(OrderQuestion::Maximum, side);
}

void CBuySellView::OnPriceClicked(double price, bool right, bool submit)
{
    const int side = right ? kRight : kLeft;
    COrderForm& form = *m_sides[side].form;
    if (!g_tradeSettings.fillPriceOnClick || !IsLinked() || !form.TakesPrice() || IsOrderOut())
        return;
    form.price->setText(PriceText(price, m_sides[side].security.decimals));
    form.FocusPrice();
    if (submit)
        emit form.Submitted();
}

stock_order CBuySellView::CurrentOrder(int side) const
{
    stock_order order = m_sides[side].form->Order();
    order.marketSellPrice = 0; // this page names none
    if (order.side == OrderSide::Sell)
        TakeFromPositions(order);
    return order;
}

void CBuySellView::SubmitOrder(int side)
{
    order_side& own = m_sides[side];
    COrderForm& form = *own.form;
    if (!IsReady() || IsOrderOut() || !isVisible() || !CheckHolderSelected(*form.holder))
        return;
    m_active = side;
    const QString code = form.code->text();
    if (code.size() < kCodeLength)
        return RefuseInput(form.code, code.isEmpty() ? "请输入证券代码!" : "请输入完整的证券代码!");
    if (!FitsInput(*form.code))
        return RefuseInput(form.code, kInvalidCodeText, PromptIcon::Warning);
    // The name, price and unit on show are another security's, or none: the user must first see this one's.
    if (code != own.security.code || !IsDescribed(side))
        return ProcessCode(side);
    if (form.TakesPrice() && form.price->text().isEmpty())
        return RefuseInput(form.price, "请输入交易价格!");
    if (form.quantity->text().isEmpty())
        return RefuseInput(form.quantity, "请输入交易数量!");

    const stock_order order = CurrentOrder(side);
    order_bounds bounds = own.bounds;
    bounds.holderFits = SelectHolderForCode(form.Holder(), code).has_value();
    if (!form.maximum->text().isEmpty())
        bounds.maximum = form.maximum->text().toLongLong();
    if (const std::optional<order_refusal> refusal = CheckOrder(order, bounds))
        return form.Refuse(*refusal);
    own.sender->Submit(order, bounds);
}

void CBuySellView::OnOrderFinished(int side, COrderSender::Outcome outcome)
{
    using enum COrderSender::Outcome;
    m_active = side;
    if (outcome == Accepted && g_tradeSettings.cleanAfterOrder)
        ClearSide(side, false, true);
    else
        (outcome == Unsent ? m_sides[side].form->quantity : m_sides[side].form->code)->setFocus();
    if (outcome == Accepted || outcome == PartlyAccepted)
        Ask(OrderQuestion::Positions, kLeft);
    else
        UpdateReadiness();
}

bool CBuySellView::eventFilter(QObject* watched, QEvent* event)
{
    for (const int side : {kLeft, kRight}) {
        const order_side& own = m_sides[side];
        const std::array<QWidget*, 3> inputs{own.form->code, own.form->price, own.form->quantity};
        const auto* input = std::ranges::find(inputs, watched);
        if (event->type() == QEvent::FocusIn && input != inputs.end())
            m_active = side;
        if (event->type() != QEvent::KeyPress || (input == inputs.end() && watched != own.direction))
            continue;
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->modifiers() & ~Qt::KeypadModifier)
            return false;
        // The price confirmed by Enter: once the maximum is known, the quantity comes next.
        if (watched == own.form->price && (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter))
            m_focusPriceAfterMaximum = false;
        if (watched == own.direction) {
            if (IsEnterOrDown(press->key()))
                own.form->holder->setFocus();
            return IsEnterOrDown(press->key());
        }
        // Left and right go to the same input of the other side.
        const bool across =
            (side == kLeft && press->key() == Qt::Key_Right) || (side == kRight && press->key() == Qt::Key_Left);
        const COrderForm& other = *m_sides[1 - side].form;
        QWidget* target = std::array<QWidget*, 3>{other.code, other.price, other.quantity}[input - inputs.begin()];
        if (!across || !target->isVisible() || !target->isEnabled())
            return false;
        target->setFocus();
        return true;
    }
    return false;
}
