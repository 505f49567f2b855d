#include "trading/special/convertible_bond_view.h"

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

constexpr int kShortCodeLength = 4;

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
    : COperationPage(id, {"可转债转股", "可转债回售"},
                     {.splits = false,
                      .unreadableText = "创建字典数据错误",
                      .send = SendConvertibleBond,
                      .request = StructId::ConvertibleBond},
                     [](const WtLine& line) { return IsConvertible(HoldingOf(line).code); })
{
    m_sender.Manner().confirmation = [this](const stock_order& order, const order_bounds& bounds) {
        return ConfirmationOf(IsPutBack(), order, bounds);
    };
    m_form->SetCaption(FormRow::Code, "债券代码:");
    m_form->SetCaption(FormRow::Name, "债券名称:");
    m_form->SetCaption(FormRow::Price, "委托价格:");
    m_form->ShowRow(FormRow::Funds, false);
    m_form->SetEnterSubmits(false);
    connect(&m_sender, &COrderSender::Confirmed, this, [this] {
        TakeHolderFromCombo(*m_form->holder);
        if (g_tradeSettings.cleanAfterOrder)
            m_refresh.stop();
        UpdateReadiness();
    });
    OnOperationChosen();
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

void CConvertibleBondView::OnRequestEnded()
{
    DropQuestions();
    m_sender.OnRequestEnded();
    UpdateReadiness();
    m_form->holder->setFocus();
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
        ShowHeldMaximum();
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

void CConvertibleBondView::ShowHeldMaximum()
{
    if (m_security.code.isEmpty())
        return m_form->maximum->clear();
    // The bonds held, in the unit in which they are typed: the centre gives no figure of its own.
    const int64_t held = ComputeMaxSellable(m_security.code, m_form->Holder().code).quantity;
    m_form->maximum->setText(QString::number(m_security.InOwnUnit(held)));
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
    ShowHeldMaximum();
    m_refresh.start(g_tradeSettings.quoteRefresh);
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
    // The order reads a price that does not fit as 0: the user sees one price, and another would go out.
    if (m_form->price->isEnabled() && !RefuseMisfit(*m_form->price))
        return;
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
    if (g_edition == Edition::Wemb && m_takenOver.holderCode == order.holder.code)
        TakeAccountsOf(m_takenOver, order);
    SubmitUpToMaximum(order);
}
