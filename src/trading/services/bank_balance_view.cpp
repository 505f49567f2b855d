#include "trading/services/bank_balance_view.h"

#include "platform/gbk.h"
#include "trading/services/page_request.h"
#include "trading/session/message_box.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace {

constexpr int kMaxBalanceText = 198; // bytes, as the balance and the reason travel
constexpr char kQueryFailedText[] = "查询银行余额失败!";

} // namespace

CBankBalanceView::CBankBalanceView(PageId id)
    : CBankPage(id, {"银    行:", "币    种:", "查 询", "YHYE", "请输入银行密码"}), m_balance(new QLabel(this))
{
    m_balance->setObjectName("balance");
    m_balance->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Finish(new QLabel("银行余额:", this), m_balance, {}, {});
    FocusFirstField(Banks());
}

std::optional<int> CBankBalanceView::ModeOfBank(const bank_entry& bank) const
{
    return BankListCarries(FieldId::BalancePasswordMode) ? std::optional(bank.balancePasswordMode) : std::nullopt;
}

bank_passwords CBankBalanceView::PasswordsBySettings() const
{
    return {.fund = g_serverOptions.fundPasswordUse.balance, .bank = g_serverOptions.bankPasswordUse.balance};
}

void CBankBalanceView::ClearValue()
{
    m_balance->clear();
}

void CBankBalanceView::ShowFailure(const QString& text)
{
    const QPointer self(this);
    TradeMessageBox(text);
    if (!self)
        return;
    m_balance->clear();
    Banks()->setFocus();
}

void CBankBalanceView::Submit()
{
    if (!IsReady())
        return;
    const std::optional<bank_access> access = TakeAccess();
    if (!access)
        return;
    // The currency is kept even when the query cannot be sent. The save may wait for the folder while the events run,
    // which may take the page away.
    const QPointer self(this);
    RememberCurrency(*access);
    if (!self)
        return;
    m_balance->clear();
    if (!SendFromPage(*this, [&] { return RequestBankBalance(*access, Tag()); }))
        ShowFailure(kQueryFailedText);
}

void CBankBalanceView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer || answer->kind != kResultKind)
        return;
    EndRequest(*this, true);
    if (answer->data.isEmpty())
        return ShowFailure(kQueryFailedText);
    const std::optional<CWtCommon> record = answer->Record(AnswerOf(StructId::BankBalance));
    if (!record)
        return ShowFailure("创建字典数据失败!");
    if (record->GetReturnNo() != CWtCommon::kSuccess)
        return ShowFailure(LeftGbk(ReasonOf(*record, kQueryFailedText), kMaxBalanceText));
    m_balance->setText(LeftGbk(record->FirstLine().GetItemValueFromID(FieldId::BankBalance), kMaxBalanceText));
}
