#include "trading/special/futures_form.h"

#include "trading/controls/edit_helpers.h"
#include "trading/orders/order_form.h"
#include "trading/session/trade_session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace {

constexpr int kContractLength = 6;
constexpr int kPriceDecimals = 3;
constexpr int kMaxPriceLength = 10;
constexpr int kMaxLotsLength = 9;

} // namespace

CFuturesForm::CFuturesForm(QWidget* parent)
    : QWidget(parent), direction(MakeNamed<QComboBox>("direction")), offset(MakeNamed<QComboBox>("offset")),
      contract(MakeNamed<QComboBox>("contract")), name(MakeNamed<QLabel>("name")),
      tradingCode(MakeNamed<QComboBox>("tradingCode")), price(MakeNamed<QLineEdit>("price")),
      quantity(MakeNamed<QLineEdit>("quantity")), hedge(new QCheckBox("套保")), funds(MakeNamed<QLabel>("funds")),
      m_rows(new QFormLayout(this))
{
    m_rows->setContentsMargins({});
    m_rows->setVerticalSpacing(2);
    m_rows->setLabelAlignment(Qt::AlignRight);

    direction->addItems({"买入", "卖出"});
    offset->addItems({"开仓", "平仓", "平今"});
    contract->setEditable(true);
    contract->setInsertPolicy(QComboBox::NoInsert);
    contract->lineEdit()->setMaxLength(kContractLength);
    ValidateEditInput(*contract->lineEdit(), InputClass::LettersAndDigits, 0, Misfit::Kept);
    SwitchImeOff(*contract);
    ValidateEditInput(*price, InputClass::Decimal, kPriceDecimals, Misfit::Kept);
    ValidateEditInput(*quantity, InputClass::Digits, 0, Misfit::Kept);
    price->setMaxLength(kMaxPriceLength);
    quantity->setMaxLength(kMaxLotsLength);
    hedge->setObjectName("hedge");

    AddFormRow(*m_rows, "买卖方向:", {direction});
    AddFormRow(*m_rows, "开 平 仓:", {offset});
    AddFormRow(*m_rows, "合约代码:", {contract, name}, 2);
    AddFormRow(*m_rows, "交易编码:", {tradingCode});
    const auto stepPrice = [this](int steps) { StepPriceEdit(*price, kPriceDecimals, steps); };
    AddFormRow(*m_rows, "委托价格:", {price, MakeSpinButtons(*price, stepPrice), new QLabel("元")});
    const auto stepLots = [this](int steps) {
        if (FitsInput(*quantity))
            quantity->setText(QString::number(std::max(0LL, quantity->text().toLongLong() + steps)));
    };
    AddFormRow(*m_rows, "委托数量:", {quantity, MakeSpinButtons(*quantity, stepLots), new QLabel("手"), hedge});
    AddFormRow(*m_rows, "可用资金:", {funds});
    constexpr const char* kMaximumCaptions[] = {"最大可开:", "最大可平:", "平    今:"};
    for (size_t i = 0; i < maximums.size(); ++i)
        AddFormRow(*m_rows, kMaximumCaptions[i], {maximums[i] = new QLabel});
}

futures_input CFuturesForm::Input() const
{
    const std::optional<size_t> entry = TradingCodeEntry();
    return {.direction = direction->currentIndex(),
            .offset = std::max(0, offset->currentIndex()),
            .contract = contract->currentText().trimmed(),
            .name = name->text(),
            .price = price->text(),
            .quantity = quantity->text(),
            .priceFits = FitsInput(*price),
            .quantityFits = FitsInput(*quantity),
            .contractFits = FitsInput(*contract->lineEdit()),
            .tradingCode = entry ? CurrentSession().holders.entries[*entry].code : QString(),
            .hedge = hedge->isChecked() ? 1 : 0};
}

void CFuturesForm::ForgetContract()
{
    name->clear();
    funds->clear();
    for (QLabel* label : maximums)
        label->clear();
    if (price->text() == std::exchange(m_quotedPrice, {}))
        price->clear();
}

void CFuturesForm::SetQuotedPrice(const QString& text)
{
    price->setText(text);
    m_quotedPrice = text;
}

void CFuturesForm::Clear(bool keepContract)
{
    price->clear();
    quantity->clear();
    ForgetContract();
    if (!keepContract)
        contract->setEditText({});
}

std::optional<size_t> CFuturesForm::TradingCodeEntry() const
{
    const size_t entry = tradingCode->currentData().toUInt();
    if (tradingCode->currentIndex() < 0 || entry >= CurrentSession().holders.entries.size())
        return std::nullopt;
    return entry;
}
