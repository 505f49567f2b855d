#include "trading/services/listed_fund_view.h"

#include "platform/format.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/trade_dialog.h"
#include "trading/orders/choice_dlg.h"
#include "trading/orders/order_form.h"
#include "trading/orders/positions.h"
#include "trading/orders/quote_panel.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_table.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr double kFundOrderPrice = 1; // the exchange prices a subscription or redemption itself

// A subscription takes whole yuan, a redemption shares: each text names what its figure is.
QString ConfirmationOf(bool redemption, const stock_order& order, const order_bounds& bounds)
{
    QString text = redemption ? Format("操作类别: 基金赎回\r\n股票代码: %s %s\r\n赎回份额: %d 份\r\n股东名称: %s\r\n",
                                       order.security.code, order.name, order.quantity, order.holder.code)
                              : Format("操作类别: 基金申购\r\n股票代码: %s %s\r\n申购金额: %s 元\r\n股东名称: %s\r\n",
                                       order.security.code, order.name, MoneyText(order.quantity), order.holder.code);
    if (bounds.maximum && order.quantity > *bounds.maximum)
        text += QString("\r\n\r\n") + (redemption ? "赎回份额大于赎回上限," : "申购金额大于申购上限,") +
                "交易可能不会成功!";
    return text;
}

} // namespace

void RegisterListedFundPage()
{
    RegisterPages({PageId::ListedFunds}, {MakePage<CListedFundView>});
}

CListedFundView::CListedFundView(PageId id)
    : COperationPage(id, {"基金申购", "基金赎回"},
                     {.unsentCaption = "错误",
                      .unsentIcon = PromptIcon::Error,
                      .notifiesSales = false,
                      .splits = false,
                      .emptyAnswerText = "创建字典数据错误!",
                      .unreadableText = "创建字典数据错误!",
                      .stockLook = false,
                      .notifiesHost = false,
                      .explainsUnsent = false})
{
    m_sender.Manner().confirmation = [this](const stock_order& order, const order_bounds& bounds) {
        return ConfirmationOf(IsRedemption(), order, bounds);
    };
    m_form->SetCaption(FormRow::Code, "基金代码:");
    m_form->SetCaption(FormRow::Name, "基金名称:");
    m_form->ShowRow(FormRow::Price, false);
    m_form->SetFundsUnit("元");
    m_form->code->installEventFilter(this);
    m_form->quantity->installEventFilter(this);
    // Enter and Down go from the operation to the shareholder and on to the code, Up the way back.
    ChainFields({m_operation, m_form->holder}, [this] { m_form->code->setFocus(); }, {Qt::Key_Down});
    connect(&m_sender, &COrderSender::Confirmed, this, [this] {
        TakeHolderFromCombo(*m_form->holder);
        UpdateReadiness();
    });
    OnOperationChosen();
}

void CListedFundView::OnOperationChosen()
{
    const bool redemption = IsRedemption();
    m_form->SetCaption(FormRow::Maximum, redemption ? "赎回上限:" : "申购上限:");
    m_form->SetCaption(FormRow::Quantity, redemption ? "赎回份数:" : "申购金额:");
    m_form->SetUnitText(QuantityUnit());
    m_sender.Manner().unsentText = redemption ? "基金赎回失败!" : "基金申购失败!";
    m_form->maximum->clear();
    // The limit of the other operation is asked for, or counted, at once.
    if (redemption)
        ShowHeldShares();
    else if (!m_security.code.isEmpty() && !m_sender.IsBusy())
        Ask(OrderQuestion::Holding);
}

bool CListedFundView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == m_form->submit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            SubmitOrder();
            return true;
        }
        // Up from the code, and Tab from the quantity, go back to the shareholder.
        if ((watched == m_form->code && key == Qt::Key_Up) || (watched == m_form->quantity && key == Qt::Key_Tab)) {
            m_form->holder->setFocus();
            return true;
        }
    }
    return COrderPage::eventFilter(watched, event);
}

void CListedFundView::EnableActions(bool enable)
{
    m_form->submit->setEnabled(enable);
}

void CListedFundView::OnRequestEnded()
{
    DropQuestions();
    m_sender.OnRequestEnded();
    UpdateReadiness();
    m_form->code->setFocus();
}

void CListedFundView::ProcessCode()
{
    const QString code = ExpandShortCode(m_form->code->text().trimmed());
    if (m_sender.IsBusy() || code.size() != kCodeLength || !FitsInput(*m_form->code))
        return;
    m_form->code->setText(code);
    if (code == m_security.code && !IsDescribed(0) && !IsPending(OrderQuestion::Quote))
        return AskAboutCode();
    if (code == m_security.code) {
        m_form->quantity->setFocus();
        return m_form->quantity->selectAll();
    }
    m_refresh.stop();
    DropCodeQuestions();
    const std::optional<int> market = ChooseMarket(this, code);
    if (!market)
        return;
    m_security = DescribeSecurity(code, *market);
    // A fund's money and shares go out as they are typed, whatever lot the code trades in elsewhere.
    m_security.unit = OrderUnit::Shares;
    m_form->SetSecurity(m_security);
    m_form->SetUnitText(QuantityUnit());
    m_panel->SetSecurity(m_security);
    const QString chosen = SelectHolderForCode(m_form->Holder(), code).value_or(m_form->Holder()).code;
    m_form->SelectHolder(m_takenOver.holderCode.isEmpty() ? HolderOfPositions(CurrentSession().positions, code, chosen)
                                                          : std::exchange(m_takenOver, {}).holderCode);
    AskAboutCode();
    m_form->quantity->setFocus();
    ShowCodeInHost(this, *market, code);
}

std::optional<order_input> CListedFundView::HeldRow() const
{
    for (const CStoredAnswers::Row& row : CurrentSession().positions.Rows()) {
        const order_input held = HoldingOf(row.line);
        if (held.code == m_security.code && held.holderCode == m_form->Holder().code)
            return held;
    }
    return std::nullopt;
}

void CListedFundView::ShowHeldShares()
{
    if (m_security.code.isEmpty())
        return m_form->maximum->clear();
    // Where the centre takes the held row's accounts with a redemption, the redemption is of that row alone.
    const std::optional<order_input> row = g_edition == Edition::Wemb ? HeldRow() : std::nullopt;
    const int64_t held = row ? std::max(0LL, row->availableQuantity.toLongLong())
                             : HeldQuantity(CurrentSession().positions, m_security.code, m_form->Holder().code);
    m_form->maximum->setText(QString::number(held));
}

void CListedFundView::ShowHeldMaximum()
{
    if (IsRedemption())
        ShowHeldShares();
}

QString CListedFundView::QuantityUnit() const
{
    return IsRedemption() ? "份" : "元";
}

bool CListedFundView::SendQuestion(const question& asked)
{
    const shareholder holder = m_form->Holder();
    switch (asked.what) {
    case OrderQuestion::Positions: return SendPositionsQuery(holder);
    case OrderQuestion::Quote:
    case OrderQuestion::QuoteRefresh: return RequestQuote(holder.type, m_security.code, Tag());
    case OrderQuestion::Holding:
        return RequestHoldingOfCode(
            {.holder = holder, .code = m_security.code, .holdingKind = HoldingKind::Fund, .orderKind = -1}, Tag());
    case OrderQuestion::Maximum: break;
    }
    return RequestMaxQuantity({.holder = holder,
                               .code = m_security.code,
                               .operation = OrderOperation::Subscribe,
                               .holdingKind = HoldingKind::Fund,
                               .funds = m_form->funds->text()},
                              Tag());
}

void CListedFundView::ShowAnswer(const question& asked, const trade_answer& answer)
{
    const bool quote = asked.what == OrderQuestion::Quote || asked.what == OrderQuestion::QuoteRefresh;
    const StructId request = quote                                  ? StructId::Quote
                             : asked.what == OrderQuestion::Maximum ? StructId::MaxQuantity
                                                                    : StructId::HoldingOfCode;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(request));
    if (!record && request == StructId::MaxQuantity)
        TradeMessageBox({.text = "创建字典数据错误"});
    if (!record || !record->Succeeded()) {
        if (quote) {
            m_refresh.stop();
            m_panel->SetSecurity(m_security);
        }
        return;
    }
    const WtLine& line = record->FirstLine();
    if (request == StructId::MaxQuantity)
        return m_form->maximum->setText(line.GetItemValueFromID(FieldId::AvailableQuantity));
    if (const QString name = line.GetItemValueFromID(FieldId::Name); !name.isEmpty())
        m_form->name->setText(name);
    if (quote)
        return ApplyOrderQuote(order_quote(line));
    m_form->funds->setText(PriceText(line.GetItemValueFromID(FieldId::Available).toDouble(), m_security.decimals));
    m_refresh.start(g_tradeSettings.quoteRefresh);
    if (IsRedemption())
        return ShowHeldShares();
    m_form->maximum->setText(line.GetItemValueFromID(FieldId::MaxQuantity));
    Ask(OrderQuestion::Maximum);
}

void CListedFundView::SubmitOrder()
{
    if (!IsReady() || m_sender.IsBusy() || !isVisible())
        return;
    const bool redemption = IsRedemption();
    if (!CheckHolderSelected(*m_form->holder))
        return;
    const QString code = m_form->code->text().trimmed();
    if (code.isEmpty())
        return RefuseInput(m_form->code, "请输入基金代码!");
    if (code.size() < kCodeLength || !FitsInput(*m_form->code))
        return RefuseInput(m_form->code, "请输入完整的基金代码!");
    // The name and limit on show are another fund's, or none: the user must first see this one's.
    if (code != m_security.code || !IsDescribed(0))
        return ProcessCode();
    // Whole shares, or whole yuan: "12.5" or "abc" is no quantity at all, and is kept to mend.
    if (!RefuseMisfit(*m_form->quantity, redemption ? "输入的赎回份额无效!" : "输入的申购金额无效!"))
        return;
    if (m_form->quantity->text().toLongLong() <= 0)
        return RefuseInput(m_form->quantity, redemption ? "请输入赎回份额!" : "请输入申购金额!");

    stock_order order = m_form->Order();
    order.side = redemption ? OrderSide::Sell : OrderSide::Buy;
    order.business = redemption ? OrderOperation::Redeem : OrderOperation::Subscribe;
    order.businessDirection = 0;
    order.price = kFundOrderPrice;
    // Where the centre asks for them, the held row's fund account and seat go with a redemption.
    if (const std::optional<order_input> held = HeldRow(); redemption && g_edition == Edition::Wemb && held)
        TakeAccountsOf(*held, order);
    SubmitUpToMaximum(order);
}
