#include "trading/special/convertible_bond_view.h"

#include "platform/format.h"
#include "platform/gbk.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/orders/choice_dlg.h"
#include "trading/orders/order_form.h"
#include "trading/orders/positions.h"
#include "trading/orders/quote_panel.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/column_order_dlg.h"
#include "trading/pages/page_table.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCodeLength = 6;
constexpr int kShortCodeLength = 4;
constexpr int kMaxQuantityLength = 9;
constexpr int kMaxFundAccount = 31; // as a row gives them to the order
constexpr int kMaxSeat = 11;

bool IsConvertible(const QString& code)
{
    const int market = GetCodeClass(code);
    return (market == kShenzhen || market == kShanghai) && GetBondKind(code, market) == BondKind::Convertible;
}

QString ConfirmationOf(bool putBack, const stock_order& order, const order_bounds& bounds)
{
    const bool over = bounds.maximum && order.quantity > *bounds.maximum;
    const QString warning = !over     ? QString()
                            : putBack ? QString("回售数量大于最大可售,交易可能不会成功!")
                                      : QString("转股数量大于最大可转,交易可能不会成功!");
    return Format(putBack ? "你确定要以股东代码 %s 回售 '%s  %s' 吗?\r\n数量: %ld%s.\r\n\r\n%s%s"
                          : "你确定要以股东代码 %s 转股 '%s  %s' 吗?\r\n数量: %ld%s.\r\n\r\n%s%s",
                  order.holder.code, order.security.code, order.name, long(order.quantity),
                  order.security.unit == OrderUnit::Lots ? "手" : "张", "(如果股东代码有误，请选择正确的股东.)\r\n\r\n",
                  warning);
}

} // namespace

void RegisterConvertibleBondPage()
{
    RegisterPages({PageId::ConvertibleBonds}, {MakePage<CConvertibleBondView>});
}

CConvertibleBondView::CConvertibleBondView(PageId id)
    : COrderPage(id), m_operation(new QComboBox), m_form(new COrderForm(OrderSide::Buy, OrderKinds::LimitOnly)),
      m_panel(new COrderQuotePanel), m_list(new CQueryListCtrl), m_sender(this, Tag(),
                                                                          {.splits = false,
                                                                           .unreadableText = "创建字典数据错误",
                                                                           .send = SendConvertibleBond,
                                                                           .request = StructId::ConvertibleBond})
{
    m_sender.Manner().confirmation = [this](const stock_order& order, const order_bounds& bounds) {
        return ConfirmationOf(IsPutBack(), order, bounds);
    };
    m_operation->setObjectName("operation");
    m_operation->addItems({"可转债转股", "可转债回售"});
    m_form->InsertRow(FormRow::Holder, "选择操作:", m_operation);
    m_form->SetCaption(FormRow::Code, "债券代码:");
    m_form->SetCaption(FormRow::Name, "债券名称:");
    m_form->SetCaption(FormRow::Price, "委托价格:");
    m_form->ShowRow(FormRow::Funds, false);
    m_form->submit->setText("确 定");
    m_form->quantity->setMaxLength(kMaxQuantityLength);
    m_form->SetEnterSubmits(false);
    m_form->submit->installEventFilter(this);
    m_panel->IgnoreCentreLimits();
    AskHoldingFirst();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 4, 2);
    row->addWidget(m_form);
    row->addWidget(m_panel);
    row->addWidget(m_list, 1);
    m_list->setObjectName("positions");
    m_list->SetTitle("股份查询");
    ConnectInputs();
    OnOperationChosen();
}

void CConvertibleBondView::ConnectInputs()
{
    constexpr auto kQueued = Qt::QueuedConnection;
    connect(m_operation, &QComboBox::activated, this, &CConvertibleBondView::OnOperationChosen);
    connect(m_form->code, &QLineEdit::textEdited, this, &CConvertibleBondView::OnCodeEdited, kQueued);
    connect(m_form, &COrderForm::CodeConfirmed, this, &CConvertibleBondView::ProcessCode);
    connect(m_form, &COrderForm::Submitted, this, &CConvertibleBondView::SubmitOrder, kQueued);
    connect(m_form->holder, &QComboBox::activated, this, &CConvertibleBondView::ShowMaximum);
    connect(m_list, &CQueryListCtrl::RowDoubleClicked, this, &CConvertibleBondView::TakeOverRow, kQueued);
    connect(m_list, &CQueryListCtrl::RefreshRequested, this, [this] { Ask(OrderQuestion::Positions); });
    connect(m_list, &CQueryListCtrl::OutputRequested, this, [this] { m_list->Output("股份查询"); });
    connect(
        &m_list->Header(), &CXHeaderCtrl::ColumnOrderRequested, this,
        [this] { Modal<CColumnOrderDlg>(StructId::Positions, this).Run(); }, kQueued);
    connect(&m_sender, &COrderSender::Confirmed, this, [this] {
        TakeHolderFromCombo(*m_form->holder);
        if (g_tradeSettings.cleanAfterOrder)
            m_refresh.stop();
        UpdateReadiness();
    });
    connect(&m_sender, &COrderSender::Finished, this, &CConvertibleBondView::OnOrderFinished);
}

bool CConvertibleBondView::IsPutBack() const
{
    return m_operation->currentIndex() == 1;
}

void CConvertibleBondView::OnOperationChosen()
{
    const bool putBack = IsPutBack();
    m_form->SetCaption(FormRow::Maximum, putBack ? "最大可回:" : "最大可转:");
    m_form->SetCaption(FormRow::Quantity, putBack ? "回售数量:" : "转股数量:");
    const bool priced = putBack || !g_serverOptions.conversionPriceDisabled;
    m_form->price->setEnabled(priced);
    if (!priced)
        m_form->price->clear();
    m_sender.Manner().unsentText = putBack ? "回售交易请求提交不成功!" : "转股交易请求提交不成功!";
    // The holding is asked again, for the chosen operation.
    m_form->maximum->clear();
    if (!m_security.code.isEmpty()) {
        m_security = {};
        ProcessCode();
    }
}

bool CConvertibleBondView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form->submit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            m_form->holder->setFocus();
            return true;
        }
    }
    return COrderPage::eventFilter(watched, event);
}

void CConvertibleBondView::EnableActions(bool enable)
{
    m_form->submit->setEnabled(enable);
    m_form->holder->setEnabled(enable);
}

void CConvertibleBondView::ResetInput(bool keepCode, bool setFocus)
{
    m_refresh.stop();
    DropCodeQuestions();
    m_security = {};
    m_takenOver = {};
    m_form->ClearSecurity(keepCode);
    m_panel->SetSecurity({});
    m_form->SetUnitText("张");
    if (setFocus)
        m_form->code->setFocus();
}

void CConvertibleBondView::OnLeaving()
{
    m_refresh.stop();
    m_sender.Abandon();
    DropQuestions();
}

void CConvertibleBondView::Activate()
{
    OpenWithHolders(*m_form->holder);
    FillPositionList(*m_list, [](const WtLine& line) { return IsConvertible(HoldingOf(line).code); });
    AskPositionsUnlessHeld();
}

void CConvertibleBondView::OnHoldersLoaded()
{
    FillHolderCombo(*m_form->holder);
    ResetInput(false, true);
}

void CConvertibleBondView::OnRequestEnded()
{
    DropQuestions();
    m_sender.OnRequestEnded();
    UpdateReadiness();
    m_form->holder->setFocus();
}

void CConvertibleBondView::OnCodeEdited()
{
    if (g_tradeSettings.autoConfirmCode && m_form->code->text().size() == kCodeLength)
        ProcessCode();
}

void CConvertibleBondView::ProcessCode()
{
    const QString typed = m_form->code->text().trimmed();
    if (m_sender.IsBusy() || (typed.size() != kShortCodeLength && typed.size() != kCodeLength) || typed == "000000" ||
        typed == "000003" || typed == "0003")
        return;
    const QString code = ExpandShortCode(typed);
    if (code.size() != kCodeLength)
        return;
    m_form->code->setText(code);
    if (code == m_security.code && !IsDescribed(0) && !IsPending(OrderQuestion::Quote))
        return AskAboutCode();
    if (code == m_security.code) {
        ShowMaximum();
        m_form->quantity->setFocus();
        return m_form->quantity->selectAll();
    }
    m_refresh.stop();
    DropCodeQuestions();
    // Anything but a convertible bond is cleared without a word: the submit names the problem.
    if (!IsConvertible(code)) {
        m_security = {};
        m_form->SetSecurity({});
        m_panel->SetSecurity({});
        m_form->quantity->clear();
        return m_form->FocusPrice();
    }
    const std::optional<int> market = ChooseMarket(this, code);
    if (!market)
        return;
    m_security = DescribeSecurity(code, *market);
    m_form->SetSecurity(m_security);
    m_panel->SetSecurity(m_security);
    if (m_takenOver.code != code)
        m_takenOver = {};
    const std::optional<RowIndex> position = FindPosition(code);
    QString holderCode = m_takenOver.holderCode;
    if (position && holderCode.isEmpty())
        holderCode = HoldingOf(*CurrentSession().positions.OpenStoredAnswer(*position)).holderCode;
    m_form->SelectHolder(holderCode);
    AskAboutCode();
    m_form->FocusPrice();
    ShowCodeInHost(this, *market, code);
}

void CConvertibleBondView::AskAboutCode()
{
    StartLoadingCode();
    Ask(OrderQuestion::Holding);
    Ask(OrderQuestion::Quote);
}

void CConvertibleBondView::ShowMaximum()
{
    if (m_security.code.isEmpty())
        return m_form->maximum->clear();
    // The bonds held, in the unit in which they are typed: the centre gives no figure of its own.
    const int64_t held = ComputeMaxSellable(m_security.code, m_form->Holder().code).quantity;
    m_form->maximum->setText(QString::number(m_security.InOwnUnit(held)));
}

void CConvertibleBondView::TakeOverRow(int row)
{
    const WtLine* line = CurrentSession().positions.OpenStoredAnswer(RowIndex(m_list->Row(row).key));
    if (!line || !m_form->submit->isEnabled())
        return;
    ResetInput(false, false);
    m_takenOver = HoldingOf(*line);
    m_form->code->setText(m_takenOver.code);
    ProcessCode();
}

bool CConvertibleBondView::IsSettled() const
{
    return IsSettledBeside(m_sender);
}

bool CConvertibleBondView::MayRefresh() const
{
    return MayRefreshQuote();
}

bool CConvertibleBondView::SendQuestion(const question& asked)
{
    const shareholder holder = SelectHolderForCode(m_form->Holder(), m_security.code).value_or(m_form->Holder());
    switch (asked.what) {
    case OrderQuestion::Positions: return SendPositionsQuery(m_form->Holder());
    case OrderQuestion::Quote:
    case OrderQuestion::QuoteRefresh: return RequestQuote(holder.type, m_security.code, Tag());
    case OrderQuestion::Holding:
    case OrderQuestion::Maximum: break;
    }
    return RequestHoldingOfCode({.holder = holder,
                                 .code = m_security.code,
                                 .operation = IsPutBack() ? OrderOperation::Sell : OrderOperation::Buy,
                                 .holdingKind = HoldingKind::Ordinary,
                                 .orderKind = -1},
                                Tag());
}

void CConvertibleBondView::OnPositionsStored()
{
    FillPositionList(*m_list, [](const WtLine& line) { return IsConvertible(HoldingOf(line).code); });
    ShowMaximum();
    UpdateReadiness();
}

void CConvertibleBondView::ShowAnswer(const question& asked, const trade_answer& answer)
{
    const bool quote = asked.what == OrderQuestion::Quote || asked.what == OrderQuestion::QuoteRefresh;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(quote ? StructId::Quote : StructId::HoldingOfCode));
    if (!record || !record->Succeeded()) {
        if (quote) {
            m_refresh.stop();
            m_panel->SetSecurity(m_security);
        }
        return;
    }
    const WtLine& line = record->FirstLine();
    if (const QString name = line.GetItemValueFromID(FieldId::Name); !name.isEmpty())
        m_form->name->setText(name);
    if (quote)
        return ApplyOrderQuote(order_quote(line));
    ShowMaximum();
    m_refresh.start(g_tradeSettings.quoteRefresh);
}

void CConvertibleBondView::ApplyOrderQuote(const order_quote& quote)
{
    // The price is the user's alone: the quote never fills it.
    m_panel->ApplyOrderQuote(quote, m_form->name->text());
}

void CConvertibleBondView::SubmitOrder()
{
    if (!IsReady() || m_sender.IsBusy() || !isVisible())
        return;
    const bool putBack = IsPutBack();
    const QString code = m_form->code->text().trimmed();
    if (code.isEmpty() || m_security.code.isEmpty())
        return RefuseInput(m_form->code, "请输入可转债代码!");
    if ((code.size() != kCodeLength && code.size() != kShortCodeLength) || !FitsInput(*m_form->code))
        return RefuseInput(m_form->code, "输入的可转债代码无效!", PromptIcon::Warning);
    // The name and unit on show are another bond's, or none: the user must first see this one's.
    if (ExpandShortCode(code) != m_security.code || !IsDescribed(0))
        return ProcessCode();
    if (m_form->quantity->text().isEmpty())
        return RefuseInput(m_form->quantity, putBack ? "请输入回售数量!" : "请输入转股数量!");
    if (!FitsInput(*m_form->quantity) || m_form->quantity->text().toInt() <= 0)
        return RefuseInput(m_form->quantity, putBack ? "输入的回售数量无效!" : "输入的转股数量无效!",
                           PromptIcon::Warning);
    if (!CheckHolderSelected(*m_form->holder))
        return;

    stock_order order = m_form->Order();
    order.business = putBack ? OrderOperation::Sell : OrderOperation::Buy;
    // The shareholder's own fund account and seat go with a row taken over, where the centre asks for them.
    if (g_edition == Edition::Wemb && m_takenOver.holderCode == order.holder.code) {
        order.fundAccount = LeftGbk(m_takenOver.fundAccount, kMaxFundAccount);
        order.seat = LeftGbk(m_takenOver.seat, kMaxSeat);
    }
    order_bounds bounds;
    if (!m_form->maximum->text().isEmpty())
        bounds.maximum = m_form->maximum->text().toLongLong();
    m_sender.Submit(order, bounds);
}

void CConvertibleBondView::OnOrderFinished(COrderSender::Outcome outcome)
{
    FinishOrder(outcome, *m_form->quantity, *m_form->code);
}
