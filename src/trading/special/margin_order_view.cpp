#include "trading/special/margin_order_view.h"

#include "trading/controls/edit_helpers.h"
#include "trading/controls/trade_dialog.h"
#include "trading/orders/choice_dlg.h"
#include "trading/orders/order_form.h"
#include "trading/orders/positions.h"
#include "trading/orders/quote_panel.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_table.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCodeLength = 6;
// What a repayment asks about in place of a security.
constexpr char kCashQuestion[] = "cash";

bool IsIgnoredCode(const QString& code)
{
    return code == "000000" || code == "000003" || code == "0003";
}

} // namespace

void RegisterMarginPages()
{
    RegisterPages({PageId::MarginBuy, PageId::ShortSell, PageId::BuyToCover, PageId::SurplusTransfer,
                   PageId::ReturnShares, PageId::CollateralTransfer, PageId::RepayCash},
                  {MakePage<CMarginOrderView>});
}

CMarginOrderView::CMarginOrderView(PageId id)
    : COrderPage(id), m_business(*FindMarginBusiness(id)),
      m_form(new COrderForm(m_business.operation == OrderOperation::ShortSell ? OrderSide::Sell : OrderSide::Buy,
                            OrderKinds::LimitOnly)),
      m_panel(new COrderQuotePanel), m_direction(new QComboBox(this)), m_currency(new QComboBox(this)),
      m_sender(this, Tag(),
               {.unsentText = "交易请求提交不成功!",
                .confirmation =
                    [this](const stock_order& order, const order_bounds& bounds) {
                        return MarginConfirmationText(m_business, order, bounds.maximum);
                    },
                .splits = false,
                .acceptedText = m_business.cash ? "还款操作成功!" : "",
                .emptyAnswerText = "卖出交易请求提交不成功!"})
{
    LayOut();
    ConnectInputs();
}

void CMarginOrderView::LayOut()
{
    using enum FormRow;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 4, 2);
    row->addWidget(m_form);
    row->addWidget(m_panel);
    row->addStretch(1);

    m_form->SetCaption(Price, m_business.priceCaption);
    m_form->SetCaption(Maximum, m_business.maximumCaption);
    m_form->SetCaption(Quantity, m_business.quantityCaption);
    m_form->SetCaption(Funds, m_business.cash ? "可用金额:" : "信用额度:");
    // The credit line stands beside a price; the returns and transfers have neither.
    m_form->ShowRow(Funds, m_business.takesPrice || m_business.cash);
    m_form->ShowRow(Price, m_business.takesPrice);
    m_direction->setObjectName("direction");
    m_direction->addItems({"划入信用帐户", "划出信用帐户"});
    // A combo that the business does not take stays hidden on the page.
    if (m_business.direction)
        m_form->InsertRow(Funds, m_business.priceCaption, m_direction);
    else
        m_direction->hide();
    if (!m_business.cash)
        m_currency->hide();
    if (m_business.cash) {
        m_currency->setObjectName("currency");
        m_currency->addItems({"人民币", "美元", "港币"});
        m_form->InsertRow(Holder, "币    种:", m_currency);
        for (const FormRow hidden : {Holder, Code, Name})
            m_form->ShowRow(hidden, false);
        m_form->submit->setText("确定");
        m_form->SetUnitText("元");
        ValidateMoneyInput(*m_form->quantity);
        m_panel->hide();
    }
}

void CMarginOrderView::ConnectInputs()
{
    constexpr auto kQueued = Qt::QueuedConnection;
    connect(m_form->code, &QLineEdit::textEdited, this, &CMarginOrderView::OnCodeEdited, kQueued);
    connect(m_form, &COrderForm::CodeConfirmed, this, &CMarginOrderView::ProcessCode);
    connect(m_form, &COrderForm::TermsChanged, this, &CMarginOrderView::RequestMaxQuantityIfChanged);
    connect(m_form, &COrderForm::Submitted, this, &CMarginOrderView::SubmitOrder, kQueued);
    connect(m_form->holder, &QComboBox::activated, this, [this] {
        m_askedTerms.clear();
        RequestMaxQuantityIfChanged();
    });
    connect(m_direction, &QComboBox::activated, this, [this] {
        m_askedTerms.clear();
        RequestMaxQuantityIfChanged();
    });
    // The maximum is asked when the user comes to the quantity.
    m_form->quantity->installEventFilter(this);
    connect(m_panel, &COrderQuotePanel::PriceChosen, this, [this](double price, bool submit) {
        if (!g_tradeSettings.fillPriceOnClick || !m_form->TakesPrice() || m_sender.IsBusy())
            return;
        m_form->price->setText(PriceText(price, m_security.decimals));
        m_form->FocusPrice();
        if (submit)
            emit m_form->Submitted();
    });
    connect(&m_sender, &COrderSender::Confirmed, this, [this] {
        TakeHolderFromCombo(*m_form->holder);
        UpdateReadiness();
    });
    connect(&m_sender, &COrderSender::Finished, this, &CMarginOrderView::OnOrderFinished);
}

bool CMarginOrderView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form->quantity && event->type() == QEvent::FocusIn && !m_business.cash)
        RequestMaxQuantityIfChanged();
    return COrderPage::eventFilter(watched, event);
}

void CMarginOrderView::EnableActions(bool enable)
{
    m_form->submit->setEnabled(enable);
    m_form->holder->setEnabled(enable);
}

void CMarginOrderView::ResetInput(bool keepCode, bool setFocus)
{
    DropCodeQuestions();
    m_security = {};
    m_askedTerms.clear();
    m_form->ClearSecurity(keepCode);
    m_panel->SetSecurity({});
    if (m_business.cash)
        m_form->SetUnitText("元");
    if (setFocus)
        (m_business.cash ? static_cast<QWidget*>(m_currency) : m_form->code)->setFocus();
}

void CMarginOrderView::OnOpening(const order_input& input)
{
    m_handOver = input;
}

void CMarginOrderView::OnLeaving()
{
    m_sender.Abandon();
    DropQuestions();
}

void CMarginOrderView::Activate()
{
    OpenWithHolders(*m_form->holder);
    if (m_business.cash)
        return Ask(OrderQuestion::Maximum);
    Ask(OrderQuestion::Positions);
}

void CMarginOrderView::OnHoldersLoaded()
{
    FillHolderCombo(*m_form->holder);
    ApplyHandOver();
}

void CMarginOrderView::OnRequestEnded()
{
    DropQuestions();
    m_sender.OnRequestEnded();
    UpdateReadiness();
    m_form->code->setFocus();
}

void CMarginOrderView::ApplyHandOver()
{
    if (m_handOver.code.isEmpty() || m_form->holder->count() == 0 || m_business.cash)
        return;
    const order_input handedOver = std::exchange(m_handOver, {});
    ResetInput(false, false);
    m_form->code->setText(handedOver.code);
    ProcessCode();
    if (!handedOver.holderCode.isEmpty())
        m_form->SelectHolder(handedOver.holderCode);
}

void CMarginOrderView::OnCodeEdited()
{
    if (!g_tradeSettings.autoConfirmCode || m_form->code->text().size() != kCodeLength)
        return;
    ProcessCode();
    if (!m_business.takesPrice)
        m_form->quantity->setFocus();
}

void CMarginOrderView::ProcessCode()
{
    const QString typed = m_form->code->text().trimmed();
    if (m_sender.IsBusy() || IsIgnoredCode(typed))
        return;
    const QString code = ExpandShortCode(typed);
    if (code.size() != kCodeLength)
        return;
    m_form->code->setText(code);
    if (code == m_security.code && !IsDescribed(0) && !IsPending(OrderQuestion::Quote))
        return AskAboutCode();
    if (code == m_security.code) {
        SelectHolderOfPositions(code);
        m_form->maximum->setText(QString::number(HeldQuantity(code, m_form->Holder().code)));
        return m_form->FocusPrice();
    }
    const std::optional<int> market = ChooseMarket(this, code);
    if (!market)
        return;

    m_security = DescribeSecurity(code, *market);
    m_askedTerms.clear();
    m_form->SetSecurity(m_security);
    m_panel->SetSecurity(m_security);
    SelectHolderOfPositions(code);
    AskAboutCode();
    m_form->FocusPrice();
    ShowCodeInHost(this, *market, code);
}

void CMarginOrderView::AskAboutCode()
{
    StartLoadingCode();
    Ask(OrderQuestion::Quote);
    Ask(OrderQuestion::Holding);
}

// The shareholder chosen stays when it holds the security; else the last that holds it does.
void CMarginOrderView::SelectHolderOfPositions(const QString& code)
{
    const QString chosen = SelectHolderForCode(m_form->Holder(), code).value_or(m_form->Holder()).code;
    m_form->SelectHolder(HolderOfPositions(FetchedPositions(), code, chosen));
}

int64_t CMarginOrderView::HeldQuantity(const QString& code, const QString& holderCode) const
{
    return ::HeldQuantity(FetchedPositions(), code, holderCode);
}

bool CMarginOrderView::IsSettled() const
{
    return IsSettledBeside(m_sender);
}

QString CMarginOrderView::CodeOf(int) const
{
    return m_business.cash ? kCashQuestion : m_security.code;
}

int CMarginOrderView::Direction() const
{
    return m_business.direction ? m_direction->currentIndex() : -1;
}

order_question CMarginOrderView::Terms() const
{
    return {.holder = SelectHolderForCode(m_form->Holder(), m_security.code).value_or(m_form->Holder()),
            .code = m_security.code,
            .operation = m_business.operation,
            .holdingKind = HoldingKind::Margin,
            .orderKind = Direction(),
            .price = m_form->price->text(),
            .funds = m_form->funds->text()};
}

bool CMarginOrderView::SendQuestion(const question& asked)
{
    switch (asked.what) {
    case OrderQuestion::Positions: return SendPositionsQuery(m_form->Holder(), StructId::CreditPositions);
    case OrderQuestion::Quote:
    case OrderQuestion::QuoteRefresh: return RequestQuote(Terms().holder.type, m_security.code, Tag());
    case OrderQuestion::Holding: return RequestHoldingOfCode(Terms(), Tag());
    case OrderQuestion::Maximum: break;
    }
    return RequestMaxQuantity(Terms(), Tag());
}

void CMarginOrderView::OnPositionsStored()
{
    UpdateReadiness();
    ApplyHandOver();
}

void CMarginOrderView::ShowAnswer(const question& asked, const trade_answer& answer)
{
    const StructId request = asked.what == OrderQuestion::Holding   ? StructId::HoldingOfCode
                             : asked.what == OrderQuestion::Maximum ? StructId::MaxQuantity
                                                                    : StructId::Quote;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(request));
    if (request == StructId::MaxQuantity && (!record || !record->Succeeded())) {
        m_form->maximum->clear();
        if (!record)
            return TradeMessageBox(answer.data.isEmpty() ? "查询最大可买不成功!" : "创建字典数据错误",
                                   answer.data.isEmpty() ? PromptIcon::Warning : PromptIcon::Information);
        return void(TradeMessageBox({.text = record->GetErrmsg(), .caption = "错误", .icon = PromptIcon::Error}));
    }
    if (!record || !record->Succeeded()) {
        if (request == StructId::Quote)
            m_panel->SetSecurity(m_security);
        return;
    }
    const WtLine& line = record->FirstLine();
    if (request == StructId::Quote)
        return ApplyOrderQuote(order_quote(line));
    if (request == StructId::MaxQuantity) {
        m_form->maximum->setText(line.GetItemValueFromID(FieldId::AvailableQuantity));
        if (m_business.cash)
            m_form->funds->setText(line.GetItemValueFromID(FieldId::Available));
        return;
    }
    if (const QString name = line.GetItemValueFromID(FieldId::Name); !name.isEmpty())
        m_form->name->setText(name);
    m_form->funds->setText(PriceText(line.Double(FieldId::Available), m_security.decimals));
    m_form->maximum->setText(line.GetItemValueFromID(FieldId::MaxQuantity));
}

void CMarginOrderView::ApplyOrderQuote(const order_quote& quote)
{
    m_panel->ApplyOrderQuote(quote, m_form->name->text());
    if (!QuoteMayFillPrice(*m_form->price, g_tradeSettings.traceQuotes) || m_sender.IsBusy())
        return;
    // Where the page shows no price, the quote's still goes out with the order.
    const double price = quote.ProposedPrice(g_tradeSettings.buyPriceIndex);
    m_form->price->setText(price > 0 ? PriceText(price, m_security.decimals) : QString());
    if (m_business.takesPrice && m_form->price->isEnabled())
        m_form->price->selectAll();
}

void CMarginOrderView::RequestMaxQuantityIfChanged()
{
    if (g_answerTargetWnd != this || m_security.code.size() < kCodeLength)
        return;
    const order_question terms = Terms();
    if (m_business.takesPrice && terms.price.toDouble() <= 0)
        return;
    const QString key = QStringList{terms.holder.code, terms.price, QString::number(terms.orderKind)}.join('|');
    if (std::exchange(m_askedTerms, key) != key)
        Ask(OrderQuestion::Maximum);
}

void CMarginOrderView::SubmitOrder()
{
    if (!IsReady() || m_sender.IsBusy() || !isVisible())
        return;
    const margin_input input{.code = m_form->code->text().trimmed(),
                             .price = m_form->price->text(),
                             .quantity = m_form->quantity->text(),
                             .codeFits = FitsInput(*m_form->code),
                             .priceFits = FitsInput(*m_form->price),
                             .quantityFits = FitsInput(*m_form->quantity)};
    if (const std::optional<margin_refusal> refusal = CheckMarginInput(m_business, input)) {
        using enum margin_refusal::Input;
        QLineEdit* edit = refusal->input == Code    ? m_form->code
                          : refusal->input == Price ? m_form->price
                                                    : m_form->quantity;
        return RefuseInput(edit, refusal->text, refusal->warning ? PromptIcon::Warning : PromptIcon::Information);
    }
    if (!m_business.cash && !CheckHolderSelected(*m_form->holder))
        return;
    // The name, price and unit on show are another security's, or none: the user must first see this one's.
    if (!m_business.cash && (ExpandShortCode(input.code) != m_security.code || !IsDescribed(0)))
        return ProcessCode();

    const stock_order order = MakeMarginOrder(m_business, m_form->Order(), Direction(), input.quantity);
    order_bounds bounds = m_panel->Bounds();
    if (!m_business.cash && !m_form->maximum->text().isEmpty())
        bounds.maximum = m_form->maximum->text().toLongLong();
    m_sender.Submit(order, bounds);
}

void CMarginOrderView::OnOrderFinished(COrderSender::Outcome outcome)
{
    FinishOrder(outcome, *m_form->quantity, *m_form->code);
    // What is left to repay follows each repayment that may have gone through.
    if (m_business.cash && outcome != COrderSender::Outcome::Unsent)
        Ask(OrderQuestion::Maximum);
}
