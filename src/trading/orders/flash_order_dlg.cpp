#include "trading/orders/flash_order_dlg.h"

#include "trading/controls/edit_helpers.h"
#include "trading/orders/choice_dlg.h"
#include "trading/orders/order_form.h"
#include "trading/orders/positions.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_host.h"
#include "trading/pages/page_messages.h"
#include "trading/session/requester.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

constexpr uint16_t kTag = 0;

} // namespace

bool RunQuickOrder(const quick_order& order, QWidget* parent)
{
    const std::optional<int> market = ChooseMarket(parent, order.code);
    if (!market)
        return false;
    const QScopedValueRollback answersAreOurs(g_answerTargetLocked, true);
    return Modal<CFlashOrderDlg>(order, *market, parent).Run();
}

CFlashOrderDlg::CFlashOrderDlg(const quick_order& order, int market, QWidget* parent)
    : CTradeDialog(order.side == QuickOrderSide::Buy ? "闪电买入" : "闪电卖出", parent),
      m_side(order.side == QuickOrderSide::Buy ? OrderSide::Buy : OrderSide::Sell),
      m_security(DescribeSecurity(order.code, market)), m_form(new COrderForm(m_side, OrderKinds::LimitOnly)),
      m_waiting(new QLabel("委托已发送,等待应答…")), m_sender(this, kTag)
{
    g_answerTargetWnd = this;
    m_form->SetSecurity(m_security);
    m_form->FixSecurity(order.name);
    m_form->price->setText(order.price);
    m_form->quantity->setText(order.quantity);
    m_form->submit->setText(m_side == OrderSide::Buy ? "买 入" : "卖  出");
    m_form->submit->setAutoDefault(false);
    FetchHolderList();
    FillHolderCombo(*m_form->holder);
    m_form->SelectHolder({});

    m_waiting->setObjectName("waiting");
    m_waiting->setAlignment(Qt::AlignCenter);
    // Its line is kept while it is hidden, so that the dialog does not grow when the order goes out.
    QSizePolicy keeps = m_waiting->sizePolicy();
    keeps.setRetainSizeWhenHidden(true);
    m_waiting->setSizePolicy(keeps);
    m_waiting->hide();
    QBoxLayout* column = MakeColumn();
    column->addWidget(m_form);
    column->addWidget(m_waiting);
    m_cancel = MakeCancelButton("取 消");
    column->addLayout(MakeButtonRow({m_form->submit}, {m_cancel}));
    m_form->quantity->setFocus();

    connect(m_form, &COrderForm::TermsChanged, this, &CFlashOrderDlg::PrepareMaximum, Qt::QueuedConnection);
    connect(m_form->holder, &QComboBox::currentIndexChanged, m_form, &COrderForm::TermsChanged);
    connect(m_form, &COrderForm::Submitted, this, &CFlashOrderDlg::Submit, Qt::QueuedConnection);
    connect(&m_sender, &COrderSender::Confirmed, this, [this] { SetBusy(true); });
    connect(&m_sender, &COrderSender::Finished, this, &CFlashOrderDlg::OnOrderFinished);
    emit m_form->TermsChanged();
}

MsgResult CFlashOrderDlg::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_ANSWER_ARRIVED:
        if (const std::optional<trade_answer> answer = ReadAnswerHead(kTag))
            OnAnswer(*answer);
        return 1;
    case UM_REQUEST_ENDED:
        // The maximum or the positions asked for are not coming: they are asked again, at once on a new line.
        if (std::exchange(m_asking, false))
            m_askedTerms.clear();
        m_positions.OnRequestEnded();
        m_sender.OnRequestEnded();
        if (wParam == kLineRestored)
            PrepareMaximum();
        return 1;
    case UM_HOLDERS_LOADED:
        FillHolderCombo(*m_form->holder);
        m_form->SelectHolder({});
        return 1;
    default: return CTradeDialog::ProcessMsg(message, wParam, lParam);
    }
}

void CFlashOrderDlg::reject()
{
    if (!m_sender.IsBusy())
        CTradeDialog::reject();
}

stock_order CFlashOrderDlg::CurrentOrder() const
{
    stock_order order = m_form->Order();
    order.quick = true;
    if (m_side == OrderSide::Sell)
        TakeFromPositions(order);
    return order;
}

void CFlashOrderDlg::SetBusy(bool busy)
{
    m_form->submit->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_waiting->setVisible(busy);
    setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
}

void CFlashOrderDlg::PrepareMaximum()
{
    if (m_asking || m_sender.IsBusy() || !isVisible())
        return;
    const shareholder holder = m_form->Holder();
    const QString price = m_form->price->text();
    const QString terms = m_side == OrderSide::Buy ? holder.code + '|' + price : "positions";
    const bool known = m_side == OrderSide::Sell ? HasCurrentPositions() : price.toDouble() <= 0;
    if (m_side == OrderSide::Sell && known)
        m_form->maximum->setText(
            QString::number(m_security.InOwnUnit(ComputeMaxSellable(m_security.code, holder.code).quantity)));
    if (known || std::exchange(m_askedTerms, terms) == terms)
        return;

    const QPointer self(this);
    m_asking = true;
    const bool sent =
        m_side == OrderSide::Sell
            ? FetchPositions(m_positions, holder, kTag)
            : RequestMaxQuantity({.holder = holder, .code = m_security.code, .orderKind = -1, .price = price}, kTag);
    if (!self || sent)
        return;
    m_asking = false;
    m_askedTerms.clear();
}

void CFlashOrderDlg::OnAnswer(const trade_answer& answer)
{
    if (answer.kind == kResultKind)
        return m_sender.OnAnswer(answer);
    if (answer.kind == kQueryKind) {
        if (!StorePositions(m_positions, answer))
            return;
    } else if (const auto record = answer.Record(AnswerOf(StructId::MaxQuantity)); record && record->Succeeded()) {
        m_form->maximum->setText(record->FirstLine().GetItemValueFromID(FieldId::AvailableQuantity));
    }
    m_asking = false;
    emit m_form->TermsChanged();
}

void CFlashOrderDlg::Submit()
{
    if (m_sender.IsBusy() || !isVisible() || !CheckHolderSelected(*m_form->holder))
        return;
    if (m_form->price->text().isEmpty())
        return RefuseInput(m_form->price, "请输入委托价格!");
    if (m_form->quantity->text().isEmpty())
        return RefuseInput(m_form->quantity, "请输入委托数量!");
    const stock_order order = CurrentOrder();
    if (const std::optional<order_refusal> refusal = CheckOrder(order, {}))
        return m_form->Refuse(*refusal);
    m_sender.Submit(order, {});
}

void CFlashOrderDlg::OnOrderFinished(COrderSender::Outcome outcome)
{
    using enum COrderSender::Outcome;
    SetBusy(false);
    if (outcome == Accepted)
        PostMsg(MainTradeWindow(), UM_ORDER_ACCEPTED);
    if (outcome != Unsent)
        accept();
}
