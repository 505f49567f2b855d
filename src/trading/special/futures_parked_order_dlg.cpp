#include "trading/special/futures_parked_order_dlg.h"

#include "libs/skin/color_label.h"
#include "platform/clock.h"
#include "trading/controls/edit_helpers.h"
#include "trading/orders/order_form.h"
#include "trading/pages/page_messages.h"
#include "trading/pages/paged_query.h"
#include "trading/session/requester.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/trade_session.h"
#include "trading/special/parked_order_edit_dlg.h"
#include "trading/special/special_inputs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr uint16_t kTag = 826;
constexpr int kContractLength = 6;
constexpr int kPriceLength = 7;
constexpr int kQuantityLength = 9;
constexpr int kFuturesDecimals = 3;

} // namespace

CFuturesParkedOrderEditDlg::CFuturesParkedOrderEditDlg(const std::optional<futures_parked_order>& stored,
                                                       QWidget* parent)
    : CTradeDialog(stored ? "修改埋单" : "添加埋单", parent), m_direction(NamedCombo("direction", {"买入", "卖出"})),
      m_openClose(NamedCombo("openClose", {"开仓", "平仓", "平今"})), m_contract(NamedCombo("contract")),
      m_name(MakeNamed<QLabel>("name")), m_hedge(new QCheckBox("套保")), m_tradingCode(NamedCombo("tradingCode")),
      m_limitUp(MakeNamed<QLabel>("limitUp")), m_limitDown(MakeNamed<QLabel>("limitDown")),
      m_prevClose(MakeNamed<QLabel>("prevClose")), m_last(MakeNamed<QLabel>("last")), m_price(new QLineEdit),
      m_quantity(new QLineEdit), m_status(MakeStatusLine("就绪."))
{
    g_answerTargetWnd = this;
    m_hedge->setObjectName("hedge");
    m_price->setObjectName("price");
    m_quantity->setObjectName("quantity");
    m_contract->setEditable(true);
    m_contract->setInsertPolicy(QComboBox::NoInsert);
    m_contract->lineEdit()->setObjectName("contractCode");
    m_contract->lineEdit()->setMaxLength(kContractLength);
    m_price->setMaxLength(kPriceLength);
    m_quantity->setMaxLength(kQuantityLength);
    ValidateEditInput(*m_price, InputClass::Decimal, kFuturesDecimals, Misfit::Kept);
    ValidateEditInput(*m_quantity, InputClass::Digits, 0, Misfit::Kept);
    SwitchImeOff(*m_contract);
    for (QLineEdit* edit : {m_price, m_quantity})
        SelectAllOnFocus(*edit);
    m_limitUp->setStyleSheet("color: red");
    m_limitDown->setStyleSheet("color: rgb(0,128,0)");
    m_status->SetTextColor(Qt::blue);

    auto* rows = new QFormLayout;
    rows->setLabelAlignment(Qt::AlignRight);
    rows->addRow("买卖方向:", m_direction);
    rows->addRow("开 平 仓:", m_openClose);
    auto* contract = new QHBoxLayout;
    contract->addWidget(m_contract);
    contract->addWidget(m_name, 1);
    rows->addRow("合约代码:", contract);
    rows->addRow(QString(), m_hedge);
    rows->addRow("交易编码:", m_tradingCode);
    auto* quote = new QGridLayout;
    quote->addWidget(new QLabel("涨停:"), 0, 0);
    quote->addWidget(m_limitUp, 0, 1);
    quote->addWidget(new QLabel("跌停:"), 0, 2);
    quote->addWidget(m_limitDown, 0, 3);
    quote->addWidget(new QLabel("昨收:"), 1, 0);
    quote->addWidget(m_prevClose, 1, 1);
    quote->addWidget(new QLabel("现价:"), 1, 2);
    quote->addWidget(m_last, 1, 3);
    rows->addRow(quote);
    rows->addRow("交易价格:", m_price);
    auto* lots = new QHBoxLayout;
    lots->addWidget(m_quantity);
    lots->addWidget(new QLabel("手"));
    rows->addRow("交易数量:", lots);
    auto* ok = MakeOkButton("确  定");
    m_ok = ok;
    QBoxLayout* column = MakeColumn();
    column->addLayout(rows);
    column->addWidget(m_status);
    column->addLayout(MakeButtonRow({}, {ok, MakeCancelButton("取   消")}));

    FillTradingCodeCombo(*m_tradingCode);
    if (stored) {
        m_direction->setCurrentIndex(stored->direction == 1 ? 1 : 0);
        m_openClose->setCurrentIndex(std::min<int>(stored->openClose, 2));
        m_contract->setEditText(stored->contract.Text());
        m_hedge->setChecked(stored->hedge != 0);
        m_price->setText(PriceText(stored->price, kFuturesDecimals));
        m_quantity->setText(QString::number(stored->lots));
        for (int item = 0; item < m_tradingCode->count(); ++item)
            if (m_tradingCode->itemText(item).contains(' ' + stored->tradingCode.Text() + ' '))
                m_tradingCode->setCurrentIndex(item);
    }
    connect(m_contract->lineEdit(), &QLineEdit::editingFinished, this, &CFuturesParkedOrderEditDlg::RequestQuote);
    connect(m_contract, &QComboBox::activated, this, &CFuturesParkedOrderEditDlg::RequestQuote);
    ChainFields({m_direction, m_openClose, m_contract, m_hedge, m_tradingCode, m_price, m_quantity},
                [this] { accept(); });

    // The contracts come first; the quote of a stored order follows them.
    const QPointer self(this);
    SetReadyState(false);
    if (!m_contracts.Fetch(kTag) && self) {
        SetReadyState(true);
        RequestQuote();
    }
    if (self)
        m_contract->setFocus();
}

MsgResult CFuturesParkedOrderEditDlg::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_ANSWER_ARRIVED:
        if (const std::optional<trade_answer> answer = ReadAnswerHead(kTag)) {
            if (m_contracts.IsLoading()) {
                if (m_contracts.OnAnswer(*answer)) {
                    const QString typed = m_contract->currentText();
                    m_contracts.FillCombo(*m_contract);
                    m_contract->setEditText(typed);
                    SetReadyState(true);
                    RequestQuote();
                }
            } else {
                OnQuote(*answer);
            }
        } else {
            SetReadyState(true);
        }
        return 1;
    case UM_REQUEST_ENDED: SetReadyState(true); return 1;
    case UM_HOLDERS_LOADED: FillTradingCodeCombo(*m_tradingCode); return 1;
    default: return CTradeDialog::ProcessMsg(message, wParam, lParam);
    }
}

void CFuturesParkedOrderEditDlg::RequestQuote()
{
    const QString contract = m_contract->currentText().trimmed();
    if (contract.size() != kContractLength || contract == m_askedContract || m_contracts.IsLoading())
        return;
    m_askedContract = contract;
    for (QLabel* label : {m_name, m_limitUp, m_limitDown, m_prevClose, m_last})
        label->clear();
    const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    const size_t index = m_tradingCode->currentData().toUInt();
    const int exchange = index < entries.size() ? int(entries[index].type) : 0;
    SetReadyState(false);
    const QPointer self(this);
    if (!RequestFuturesQuote(exchange, contract, kTag) && self)
        SetReadyState(true);
}

void CFuturesParkedOrderEditDlg::OnQuote(const trade_answer& answer)
{
    SetReadyState(true);
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::Quote));
    if (!FailureOf(record).isEmpty())
        return;
    const WtLine line = record->FirstLine();
    const auto price = [&](FieldId id) {
        const double value = line.GetItemValueFromID(id).toDouble();
        return value > 0 ? PriceText(value, kFuturesDecimals) : QString();
    };
    m_name->setText(line.GetItemValueFromID(FieldId::Name));
    m_prevClose->setText(price(FieldId::PreviousClose));
    m_last->setText(price(FieldId::LastPrice));
    m_limitsFromCentre = line.Int(FieldId::HasLimits) != 0;
    m_limitUp->setText(m_limitsFromCentre ? price(FieldId::LimitUp) : QString());
    m_limitDown->setText(m_limitsFromCentre ? price(FieldId::LimitDown) : QString());
}

void CFuturesParkedOrderEditDlg::SetReadyState(bool ready)
{
    m_ok->setEnabled(ready);
    setCursor(ready ? Qt::ArrowCursor : Qt::WaitCursor);
}

void CFuturesParkedOrderEditDlg::ShowProblem(QWidget* input, const QString& text)
{
    ShowFormProblem(*m_status, *input, text);
}

void CFuturesParkedOrderEditDlg::accept()
{
    const parked_input input{.code = m_contract->currentText().trimmed(),
                             .price = m_price->text().trimmed(),
                             .quantity = m_quantity->text().trimmed(),
                             .priceFits = FitsInput(*m_price),
                             .quantityFits = FitsInput(*m_quantity)};
    if (const std::optional<parked_problem> problem = CheckFuturesParkedInput(input)) {
        QWidget* const inputs[] = {m_contract, m_price, m_quantity};
        return ShowProblem(inputs[int(problem->field)], problem->text);
    }
    const double price = input.price.toDouble();
    if (!MayParkAtThisPrice(this, input.code, price, {m_limitUp->text(), m_limitDown->text(), m_limitsFromCentre}))
        return;
    const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    const size_t index = m_tradingCode->currentData().toUInt();
    if (m_tradingCode->currentIndex() < 0 || index >= entries.size())
        return ShowProblem(m_tradingCode, "请选择交易编码!");
    const holder_entry& trading = entries[index];
    m_record = MakeFuturesParkedOrder({.contract = input.code,
                                       .direction = m_direction->currentIndex(),
                                       .openClose = m_openClose->currentIndex(),
                                       .price = price,
                                       .lots = input.quantity.toInt(),
                                       .tradingCode = trading.code,
                                       .seat = trading.seat,
                                       .exchange = int(trading.type),
                                       .hedge = m_hedge->isChecked()},
                                      Clock::Today());
    CTradeDialog::accept();
}
