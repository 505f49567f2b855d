#include "trading/services/bank_transfer_view.h"

#include "platform/format.h"
#include "platform/gbk.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/trade_dialog.h"
#include "trading/services/page_request.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

constexpr int kAmountLength = 9;
constexpr int kMaxMessage = 198; // bytes, as the reason travels

void ShowError(const QString& text)
{
    TradeMessageBox({text, "错误", TradeButtons::Ok, PromptIcon::Error});
}

} // namespace

CBankTransferView::CBankTransferView(PageId id)
    : CBankPage(id, {"选择银行:", "选择币种:", "转  帐", "YHZQ", "请输入银行转帐密码"}),
      m_direction(new QComboBox(this)), m_amount(new QLineEdit(this))
{
    m_direction->setObjectName("direction");
    const bool futures = CurrentSession().futuresBusiness;
    m_direction->addItems(futures ? QStringList{"银行转期货(转入)", "期货转银行(转出)"}
                                  : QStringList{"银行转证券(转入)", "证券转银行(转出)"});
    connect(m_direction, &QComboBox::activated, this, [this] { ArrangePasswordRows(); });
    m_amount->setObjectName("amount");
    m_amount->setMaxLength(kAmountLength);
    ValidateMoneyInput(*m_amount);
    connect(m_amount, &QLineEdit::editingFinished, this, [this] { m_amount->setText(m_amount->text().trimmed()); });

    AddFixedRow({}, m_direction);
    Finish(new QLabel("转帐金额:", this), m_amount, {m_direction}, {m_amount});
    FocusFirstField(m_amount);
}

TransferDirection CBankTransferView::Direction() const
{
    return m_direction->currentIndex() == 1 ? TransferDirection::SecuritiesToBank : TransferDirection::BankToSecurities;
}

std::optional<int> CBankTransferView::ModeOfBank(const bank_entry& bank) const
{
    if (Direction() == TransferDirection::BankToSecurities)
        return BankListCarries(FieldId::TransferInPasswordMode) ? std::optional(bank.transferInPasswordMode)
                                                                : std::nullopt;
    return BankListCarries(FieldId::TransferOutPasswordMode) ? std::optional(bank.transferOutPasswordMode)
                                                             : std::nullopt;
}

bank_passwords CBankTransferView::PasswordsBySettings() const
{
    const bool in = Direction() == TransferDirection::BankToSecurities;
    const bank_password_use& fund = g_serverOptions.fundPasswordUse;
    const bank_password_use& bank = g_serverOptions.bankPasswordUse;
    return {.fund = in ? fund.bankToSecurities : fund.securitiesToBank,
            .bank = in ? bank.bankToSecurities : bank.securitiesToBank};
}

// Whichever the direction, the keyboard follows the settings of a transfer into the trading account.
bank_passwords CBankTransferView::KeyboardSettings() const
{
    return {.fund = g_serverOptions.fundPasswordUse.bankToSecurities,
            .bank = g_serverOptions.bankPasswordUse.bankToSecurities};
}

QWidget* CBankTransferView::FirstInput() const
{
    return m_amount;
}

void CBankTransferView::ClearValue()
{
    m_amount->clear();
}

void CBankTransferView::Submit()
{
    if (!IsReady())
        return;
    m_amount->setText(m_amount->text().trimmed());
    const std::optional<bank_access> access = TakeAccess();
    if (!access)
        return;
    const QString amount = m_amount->text();
    if (amount.isEmpty())
        return RefuseInput(m_amount, "请输入转帐金额!");
    // A key that does not belong in an amount stays where it was typed, so "10x5" is refused whole, never sent as 105.
    if (!FitsInput(*m_amount) || amount.toDouble() <= 0) {
        m_amount->selectAll();
        return RefuseInput(m_amount, "请输入转帐金额");
    }
    const bool in = Direction() == TransferDirection::BankToSecurities;
    const trade_message question{Format("你确定要%s资金%s%s吗?", in ? "转入" : "转出", amount, UnitText()), "确认提示",
                                 TradeButtons::OkCancel, PromptIcon::Question};
    if (!AskUser(this, question))
        return;
    // The save may wait for the folder while the events run, which may take the page away.
    const QPointer self(this);
    RememberCurrency(*access);
    if (!self)
        return;
    if (!SendFromPage(*this, [&] { return SendBankTransfer(*access, Direction(), amount, Tag()); }))
        ShowError("转帐操作失败!");
}

void CBankTransferView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer || answer->kind != kResultKind)
        return;
    EndRequest(*this, true);
    const QPointer self(this);
    if (answer->data.isEmpty()) {
        ShowError("操作应答失败!");
    } else if (const std::optional<CWtCommon> record = answer->Record(AnswerOf(StructId::BankTransfer)); !record) {
        ShowError("创建字典数据失败!");
    } else {
        // A refusal without a reason must not read as a transfer made.
        const bool made = record->GetReturnNo() == CWtCommon::kSuccess;
        TradeMessageBox(LeftGbk(ReasonOf(*record, made ? "转帐已报" : "转帐操作失败!"), kMaxMessage));
    }
    if (self)
        ResetInput(false, true);
}
