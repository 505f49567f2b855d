#include "trading/orders/operation_page.h"

#include "platform/gbk.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/orders/order_form.h"
#include "trading/orders/positions.h"
#include "trading/orders/quote_panel.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/column_order_dlg.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr int kMaxQuantityLength = 9;
constexpr int kMaxFundAccount = 31; // as a held row gives them to the order
constexpr int kMaxSeat = 11;

} // namespace

COperationPage::COperationPage(PageId id, const QStringList& operations, sender_manner manner,
                               std::function<bool(const WtLine&)> listed)
    : COrderPage(id), m_operation(MakeNamed<QComboBox>("operation")),
      m_form(new COrderForm(OrderSide::Buy, OrderKinds::LimitOnly)), m_panel(new COrderQuotePanel),
      m_list(MakeNamed<CQueryListCtrl>("positions")), m_sender(this, Tag(), std::move(manner)),
      m_listed(std::move(listed))
{
    m_operation->addItems(operations);
    m_form->InsertRow(FormRow::Holder, "选择操作:", m_operation);
    m_form->submit->setText("确 定");
    m_form->quantity->setMaxLength(kMaxQuantityLength);
    m_form->submit->installEventFilter(this);
    m_panel->IgnoreCentreLimits();
    AskHoldingFirst();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 4, 2);
    row->addWidget(m_form);
    row->addWidget(m_panel);
    row->addWidget(m_list, 1);
    m_list->SetTitle("股份查询");
    ConnectInputs();
}

void COperationPage::ConnectInputs()
{
    constexpr auto kQueued = Qt::QueuedConnection;
    connect(m_operation, &QComboBox::activated, this, [this] { OnOperationChosen(); });
    connect(m_form->code, &QLineEdit::textEdited, this, &COperationPage::OnCodeEdited, kQueued);
    connect(m_form, &COrderForm::CodeConfirmed, this, [this] { ProcessCode(); });
    connect(
        m_form, &COrderForm::Submitted, this, [this] { SubmitOrder(); }, kQueued);
    connect(m_form->holder, &QComboBox::activated, this, [this] { ShowHeldMaximum(); });
    connect(m_list, &CQueryListCtrl::RowDoubleClicked, this, &COperationPage::TakeOverRow, kQueued);
    connect(m_list, &CQueryListCtrl::RefreshRequested, this, [this] { Ask(OrderQuestion::Positions); });
    connect(m_list, &CQueryListCtrl::OutputRequested, this, [this] { m_list->Output("股份查询"); });
    connect(
        &m_list->Header(), &CXHeaderCtrl::ColumnOrderRequested, this,
        [this] { Modal<CColumnOrderDlg>(StructId::Positions, this).Run(); }, kQueued);
    connect(&m_sender, &COrderSender::Finished, this,
            [this](COrderSender::Outcome outcome) { FinishOrder(outcome, *m_form->quantity, *m_form->code); });
}

int COperationPage::ChosenOperation() const
{
    return m_operation->currentIndex();
}

void COperationPage::ResetInput(bool keepCode, bool setFocus)
{
    m_refresh.stop();
    DropCodeQuestions();
    m_security = {};
    m_takenOver = {};
    m_form->ClearSecurity(keepCode);
    m_panel->SetSecurity({});
    m_form->SetUnitText(QuantityUnit());
    if (setFocus)
        m_form->code->setFocus();
}

void COperationPage::OnLeaving()
{
    m_refresh.stop();
    m_sender.Abandon();
    DropQuestions();
}

void COperationPage::Activate()
{
    OpenWithHolders(*m_form->holder);
    FillPositionList(*m_list, m_listed);
    AskPositionsUnlessHeld();
}

void COperationPage::OnHoldersLoaded()
{
    FillHolderCombo(*m_form->holder);
    ResetInput(false, true);
}

void COperationPage::OnCodeEdited()
{
    if (g_tradeSettings.autoConfirmCode && m_form->code->text().size() == kCodeLength)
        ProcessCode();
}

void COperationPage::AskAboutCode()
{
    StartLoadingCode();
    Ask(OrderQuestion::Holding);
    Ask(OrderQuestion::Quote);
}

void COperationPage::TakeOverRow(int row)
{
    const WtLine* line = CurrentSession().positions.OpenStoredAnswer(RowIndex(m_list->Row(row).key));
    if (!line || !m_form->submit->isEnabled())
        return;
    ResetInput(false, false);
    m_takenOver = HoldingOf(*line);
    m_form->code->setText(m_takenOver.code);
    ProcessCode();
}

bool COperationPage::IsSettled() const
{
    return IsSettledBeside(m_sender);
}

bool COperationPage::MayRefresh() const
{
    return MayRefreshQuote();
}

void COperationPage::OnPositionsStored()
{
    FillPositionList(*m_list, m_listed);
    ShowHeldMaximum();
    UpdateReadiness();
}

void COperationPage::ApplyOrderQuote(const order_quote& quote)
{
    // The quote never fills the price: the user types it, or the page has none.
    m_panel->ApplyOrderQuote(quote, m_form->name->text());
}

void COperationPage::SubmitUpToMaximum(const stock_order& order)
{
    order_bounds bounds;
    if (!m_form->maximum->text().isEmpty())
        bounds.maximum = m_form->maximum->text().toLongLong();
    m_sender.Submit(order, bounds);
}

void COperationPage::TakeAccountsOf(const order_input& row, stock_order& order)
{
    order.fundAccount = LeftGbk(row.fundAccount, kMaxFundAccount);
    order.seat = LeftGbk(row.seat, kMaxSeat);
}
