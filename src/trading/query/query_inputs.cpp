#include "trading/query/query_inputs.h"

#include "platform/format.h"
#include "trading/controls/date_range.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/account_combos.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCodeLength = 6;
constexpr int kBatchLength = 9;
constexpr int kEditWidth = 90;
constexpr int kFirstYear = 1990;

// A text that does not fit stays as typed, and the query refuses it whole.
QLineEdit* MakeDigitEdit(int length)
{
    auto* edit = new QLineEdit;
    edit->setMaxLength(length);
    edit->setFixedWidth(kEditWidth);
    ValidateEditInput(*edit, InputClass::Digits, 0, Misfit::Kept);
    SwitchImeOff(*edit);
    return edit;
}

QComboBox* MakeCombo()
{
    auto* combo = new QComboBox;
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

} // namespace

QDateEdit* MakeDatePicker(QDate date)
{
    auto* picker = new QDateEdit(date);
    picker->setDisplayFormat("yyyy-MM-dd");
    picker->setCalendarPopup(true);
    SetWideDateRange(*picker);
    return picker;
}

template <typename Input>
Input* CQueryInputs::Add(const QString& label, const QString& name, Input* input)
{
    input->setObjectName(name);
    layout()->addWidget(new QLabel(label));
    layout()->addWidget(input);
    return input;
}

CQueryInputs::CQueryInputs(const query_traits& traits) : m_traits(traits)
{
    (new QHBoxLayout(this))->setContentsMargins({});
    if (traits.layout == InputLayout::DateRange) {
        const auto [start, end] = DefaultPeriod(traits.query);
        m_start = Add("起始日期:", "startDate", MakeDatePicker(start));
        m_end = Add("终止日期:", "endDate", MakeDatePicker(end));
    } else if (traits.layout == InputLayout::Index) {
        AddIndexInputs();
    } else if (traits.layout == InputLayout::Transfer) {
        AddTransferInputs();
    }

    if (traits.offersCurrency) {
        m_currency = Add("币种:", "currency", MakeCombo());
        for (int currency = 0; const char* name : {"人民币", "美元", "港币"})
            m_currency->addItem(name, currency++);
        m_currency->addItem("全部", int(TradeCurrency::All));
        m_currency->setCurrentIndex(m_currency->count() - 1);
        connect(m_currency, &QComboBox::currentIndexChanged, this, &CQueryInputs::Completed, Qt::QueuedConnection);
    }
    if (traits.offersHolder) {
        m_holder = Add("股东代码:", "holder", MakeCombo());
        connect(m_holder, &QComboBox::activated, this, [this] { TakeHolderFromCombo(*m_holder); });
    }
}

void CQueryInputs::AddIndexInputs()
{
    m_code = Add("指数代码:", "code", MakeDigitEdit(kCodeLength));
    if (IsOneOf(m_traits.query, {StructId::EtfBasketOrders, StructId::EtfBasketTrades}))
        m_batch = Add("批次号:", "batchNumber", MakeDigitEdit(kBatchLength));
    connect(
        m_code, &QLineEdit::textChanged, this,
        [this](const QString& code) {
            if (code.size() == kCodeLength && FitsInput(*m_code) && m_traits.query != StructId::EtfBasketOrders)
                emit Completed();
        },
        Qt::QueuedConnection);
    connect(m_code, &QLineEdit::editingFinished, this, [this] {
        if (const QString code = m_code->text(); code.size() == 4 && code != "0003")
            m_code->setText(ExpandShortCode(code));
    });
}

void CQueryInputs::AddTransferInputs()
{
    const bool transfers = m_traits.query == StructId::BankTransfers;
    if (!transfers || !g_serverOptions.hideTransferQueryDate)
        m_end = Add("转帐日期:", "endDate", MakeDatePicker(DefaultPeriod(m_traits.query).second));
    if (!transfers || !g_serverOptions.hideTransferQueryBank)
        m_bank = Add("银行:", "bank", MakeCombo());
}

void CQueryInputs::FillCombos()
{
    if (m_holder)
        FillHolderCombo(*m_holder);
    if (m_bank)
        FillBankCombo(*m_bank);
}

bool CQueryInputs::LacksBank() const
{
    return m_bank && m_bank->count() == 0;
}

bool CQueryInputs::CheckPeriod(QDate start, QDate end)
{
    const int maxDays = g_serverOptions.maxHistoryDays;
    const bool transfers = m_traits.query == StructId::BankTransfers;
    QString problem;
    if (end.year() < kFirstYear || (!transfers && (start.year() < kFirstYear || start > end)))
        problem = "日期输入不合法!";
    else if (!transfers && maxDays > 0 && start.daysTo(end) > maxDays)
        problem = Format("查询间隔不能大于%d天", maxDays);
    if (!problem.isEmpty())
        RefuseInput(m_start && !transfers ? m_start : m_end, problem, PromptIcon::Warning);
    return problem.isEmpty();
}

std::optional<trade_query> CQueryInputs::Read()
{
    trade_query query{m_traits.query};
    if (m_traits.query == StructId::BankTransfers && m_traits.layout == InputLayout::Transfer) {
        if (LacksBank()) {
            RefuseInput(m_bank, "银行选择有误!", PromptIcon::Warning);
            return std::nullopt;
        }
        const auto& banks = CurrentSession().banks.entries;
        query.bank = m_bank ? m_bank->currentData().toString() : banks.empty() ? QString() : banks.front().code;
    }

    const auto [usualStart, usualEnd] = DefaultPeriod(m_traits.query);
    const QDate end = m_end ? m_end->date() : usualEnd;
    // A start that the user cannot see keeps its distance from the end.
    const QDate start = m_start ? m_start->date() : end.addDays(usualEnd.daysTo(usualStart));
    if (m_end && !CheckPeriod(start, end))
        return std::nullopt;
    query.startDate = DateNumber(start);
    query.endDate = DateNumber(end);

    if (m_currency)
        query.currency = TradeCurrency(m_currency->currentData().toInt());
    if (m_holder)
        TakeHolderFromCombo(*m_holder);
    query.holder = CurrentSession().holders.Current();
    if (m_code && !FitsInput(*m_code)) {
        RefuseInput(m_code, "输入的证券代码无效!", PromptIcon::Warning);
        return std::nullopt;
    }
    if (m_batch && !RefuseMisfit(*m_batch))
        return std::nullopt;
    if (m_code) {
        query.basketCode = m_code->text();
        query.holder = SelectHolderForCode(query.holder, query.basketCode).value_or(query.holder);
        query.batchNumber = m_batch ? ParseInt(m_batch->text()) : 0;
        query.mode = m_traits.etfCancelList;
    }
    if (m_traits.query == StructId::EtfComponentHoldings)
        query.batchText = QString::number(query.startDate);
    return query;
}
