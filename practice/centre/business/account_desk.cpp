// The account itself: its shareholders, banks, passwords and cost prices.
#include "practice/centre/business/call.h"

#include <algorithm>
#include <span>

namespace practice::centre {

namespace {

using F = FieldId;

constexpr int kCounterNode = 1;
constexpr int kUndesignated = 0;
constexpr int kDesignated = 2;
constexpr Money kMaxCostPrice = 100'000 * kYuan;

CWtCommon AccountInfo(const Call& call)
{
    return Reply(WtLine().SetItemValue(F::CustomerName, call.customer.name).SetItemValue(F::LoginValue, kCounterNode));
}

CWtCommon Holders(const Call& call)
{
    CWtCommon answer;
    for (const Holder& holder : call.customer.holders) {
        answer.AddLine(HolderLine(holder)
                           .SetItemValue(F::HolderName, call.customer.name)
                           .SetItemValue(F::DesignationStatus, holder.designated ? kDesignated : kUndesignated));
    }
    return answer;
}

CWtCommon Banks(const Call& call)
{
    CWtCommon answer;
    for (const Bank& bank : call.customer.banks) {
        answer.AddLine(WtLine()
                           .SetItemValue(F::BankCode, bank.code)
                           .SetItemValue(F::BankName, bank.name)
                           .SetItemValue(F::TransferInPasswordMode, bank.transferInMode)
                           .SetItemValue(F::TransferOutPasswordMode, bank.transferOutMode)
                           .SetItemValue(F::BalancePasswordMode,
                                         bank.balanceMode < 0 ? QString() : QString::number(bank.balanceMode)));
    }
    return answer;
}

// The reason why the passwords that the mode asks for are not those of the books; nothing when they are.
std::optional<QString> CheckBankPasswords(const Call& call, const Bank& bank, int mode)
{
    if ((mode == kFundPasswordOnly || mode == kBothPasswords) &&
        call.Text(F::FundPassword) != call.customer.fundPassword)
        return "资金密码错误";
    if ((mode == kBankPasswordOnly || mode == kBothPasswords) && call.Text(F::BankPassword) != bank.password)
        return "银行密码错误";
    return std::nullopt;
}

// Without a bank, the reason why there is none.
struct bank_call {
    Bank* bank = nullptr;
    Currency currency = kRenminbi;
    QString refusal;
};

bank_call OpenBankCall(const Call& call)
{
    const auto bank = std::ranges::find(call.customer.banks, call.Text(F::BankCode), &Bank::code);
    if (bank == call.customer.banks.end())
        return {.refusal = "没有这个银行帐户"};
    const int currency = call.Text(F::Currency).isEmpty() ? kRenminbi : call.in.Int(F::Currency);
    if (currency < 0 || currency >= kCurrencies)
        return {.refusal = "币种错误"};
    return {&*bank, Currency(currency)};
}

CWtCommon TransferMoney(const Call& call)
{
    const bank_call opened = OpenBankCall(call);
    if (!opened.bank)
        return Refuse(opened.refusal);
    Bank& bank = *opened.bank;
    const bool toBank = call.in.Int(F::TransferDirection) == 1;
    if (const auto wrong = CheckBankPasswords(call, bank, toBank ? bank.transferOutMode : bank.transferInMode))
        return Refuse(*wrong);
    const auto amount = AmountOf(call.Text(F::TransferAmount));
    if (!amount)
        return Refuse(AmountRefusal(call.Text(F::TransferAmount), "转帐金额"));
    Cash& cash = call.fundAccount.cash[opened.currency];
    Money& bankBalance = bank.balances[opened.currency];
    if (toBank ? cash.Available() < *amount : bankBalance < *amount)
        return Refuse(toBank ? "可用资金不足" : "银行余额不足");
    const Money moved = toBank ? -*amount : *amount;
    cash.balance += moved;
    bankBalance -= moved;
    call.customer.transfers.push_back({call.exchanges.Now(), bank, moved, opened.currency});
    return CWtCommon::Failure(CWtCommon::kSuccess, "转帐成功");
}

CWtCommon TellBankBalance(const Call& call)
{
    const bank_call opened = OpenBankCall(call);
    if (!opened.bank)
        return Refuse(opened.refusal);
    if (const auto wrong = CheckBankPasswords(call, *opened.bank,
                                              opened.bank->balanceMode < 0 ? kBothPasswords : opened.bank->balanceMode))
        return Refuse(*wrong);
    return Reply(WtLine().SetItemValue(F::BankBalance, MoneyText(opened.bank->balances[opened.currency])));
}

CWtCommon ChangePassword(QString& password, const QString& replacement)
{
    if (replacement.isEmpty())
        return Refuse("新密码不能为空");
    password = replacement;
    return Done();
}

CWtCommon ChangeTradePassword(const Call& call)
{
    return ChangePassword(call.customer.tradePassword, call.Text(F::NewTradePassword));
}

CWtCommon ChangeFundPassword(const Call& call)
{
    if (call.Text(F::FundPassword) != call.customer.fundPassword)
        return Refuse("资金密码错误");
    return ChangePassword(call.customer.fundPassword, call.Text(F::NewFundPassword));
}

CWtCommon SetDefaultFundAccount(const Call& call)
{
    Holder* holder = call.customer.FindHolder(call.Text(F::HolderCode));
    if (!holder)
        return Refuse("没有这个股东代码");
    holder->fundAccount = call.fundAccount.number;
    return Done();
}

CWtCommon ChangeCostPrice(const Call& call)
{
    const Money price = ParseMoney(call.Text(F::CostPrice));
    if (price > kMaxCostPrice || price < -kMaxCostPrice)
        return Refuse("成本价无效");
    for (Position& position : call.customer.positions) {
        if (position.code == call.Text(F::Code) && position.holder.code == call.Text(F::HolderCode)) {
            position.cost = Times(price, position.quantity);
            return Done();
        }
    }
    return Refuse("没有这笔持仓");
}

// The agreements that the centre's protocolname names, in their order.
constexpr const char* kAgreementTexts[] = {
    "创业板市场投资风险揭示书\r\n\r\n一、投资者应充分了解创业板市场的投资风险。\r\n",
    "二、创业板公司的经营稳定性较低,股价波动较大。\r\n",
    "风险警示股票交易风险揭示书\r\n\r\n投资者应了解风险警示股票的交易规则。\r\n",
};
constexpr int kAgreementCount = 2;

int AgreementOf(const Call& call)
{
    const int number = call.in.Int(F::AgreementType);
    return call.Text(F::AgreementType).isEmpty() || number < 0 || number >= kAgreementCount ? -1 : number;
}

// The text travels in lines, as a statement does.
CWtCommon AgreementText(const Call& call)
{
    const int number = AgreementOf(call);
    if (number < 0)
        return Refuse("没有这个协议");
    CWtCommon answer;
    const std::span<const char* const> lines =
        number == 0 ? std::span(kAgreementTexts).first(2) : std::span(kAgreementTexts).subspan(2);
    for (const char* line : lines)
        answer.AddLine(WtLine().SetItemValue(F::Text, QString(line)));
    return answer;
}

CWtCommon OpenOrCancelAgreement(const Call& call)
{
    const int number = AgreementOf(call);
    if (number < 0)
        return Refuse("没有这个协议");
    const bool open = call.in.Int(F::Mode) == 0;
    if (open == call.customer.agreements.contains(number))
        return Refuse(open ? "该协议已经开通" : "该协议尚未开通");
    if (open)
        call.customer.agreements.insert(number);
    else
        call.customer.agreements.erase(number);
    return Done();
}

CWtCommon ClientDetails(const Call& call)
{
    ContactDetails& details = call.customer.details;
    if (call.in.Int(F::Mode) == 1) {
        if (call.Text(F::CustomerName) != details.name || call.Text(F::DocumentNumber) != details.documentNumber)
            return Refuse("姓名或证件号码与开户资料不符");
        details = {details.name,        details.documentNumber, call.Text(F::Phone),   call.Text(F::Mobile),
                   call.Text(F::Email), call.Text(F::Address),  call.Text(F::Postcode)};
        return Done();
    }
    return Reply(WtLine()
                     .SetItemValue(F::Phone, details.phone)
                     .SetItemValue(F::Mobile, details.mobile)
                     .SetItemValue(F::Postcode, details.postcode)
                     .SetItemValue(F::Address, details.address)
                     .SetItemValue(F::Email, details.email));
}

} // namespace

Services AccountServices()
{
    return {
        {StructId::AccountInfo, AccountInfo},
        {StructId::HolderList, Holders, Service::Paged},
        {StructId::BankList, Banks},
        {StructId::BankTransfer, TransferMoney},
        {StructId::BankBalance, TellBankBalance},
        {StructId::AgreementText, AgreementText},
        {StructId::Agreement, OpenOrCancelAgreement},
        {StructId::ClientInfo, ClientDetails},
        {StructId::ChangeTradePassword, ChangeTradePassword},
        {StructId::ChangeFundPassword, ChangeFundPassword},
        {StructId::DefaultFundAccount, SetDefaultFundAccount},
        {StructId::ChangeCostPrice, ChangeCostPrice},
    };
}

} // namespace practice::centre
