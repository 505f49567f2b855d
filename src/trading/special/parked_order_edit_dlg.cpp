#include "trading/special/parked_order_edit_dlg.h"

#include "trading/special/special_inputs.h"

#include "libs/skin/color_label.h"
#include "platform/clock.h"
#include "trading/controls/edit_helpers.h"
#include "trading/orders/choice_dlg.h"
#include "trading/orders/order_form.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_messages.h"
#include "trading/pages/paged_query.h"
#include "trading/session/requester.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/price_rules.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr uint16_t kQuoteTag = 825;
constexpr int kCodeLength = 6;
constexpr int kPriceLength = 7;
constexpr int kQuantityLength = 9;
constexpr double kHighestPrice = 9999.99;
constexpr char kReadyText[] = "就绪.";
constexpr float kNoBondLimitUp = 99999.99F;
constexpr float kNoBondLimitDown = 0.01F;

QString LimitText(float price, int decimals)
{
    return price > 0 ? PriceText(price, decimals) : QString();
}

} // namespace

CParkedOrderEditDlg::CParkedOrderEditDlg(const std::optional<parked_order>& stored, Keeper keep, QWidget* parent)
    : CTradeDialog(stored ? "修改埋单" : "添加埋单", parent), m_holder(MakeNamed<QComboBox>("holder")),
      m_code(MakeNamed<QLineEdit>("code")), m_name(MakeNamed<QLabel>("name")), m_direction(new QButtonGroup(this)),
      m_limitUp(MakeNamed<QLabel>("limitUp")), m_limitDown(MakeNamed<QLabel>("limitDown")),
      m_prevClose(MakeNamed<QLabel>("prevClose")), m_last(MakeNamed<QLabel>("last")),
      m_price(MakeNamed<QLineEdit>("price")), m_quantity(MakeNamed<QLineEdit>("quantity")),
      m_unitLabel(MakeNamed<QLabel>("unit")), m_status(MakeStatusLine(kReadyText)), m_keep(std::move(keep))
{
    g_answerTargetWnd = this;
    auto* buy = new QRadioButton("买入");
    auto* sell = new QRadioButton("卖出");
    buy->setObjectName("buy");
    sell->setObjectName("sell");
    m_direction->addButton(buy, 0);
    m_direction->addButton(sell, 1);
    m_code->setMaxLength(kCodeLength);
    m_price->setMaxLength(kPriceLength);
    m_quantity->setMaxLength(kQuantityLength);
    ValidateEditInput(*m_code, InputClass::Digits, 0, Misfit::Kept);
    ValidateEditInput(*m_price, InputClass::Decimal, 3, Misfit::Kept);
    ValidateEditInput(*m_quantity, InputClass::Digits, 0, Misfit::Kept);
    SwitchImeOff(*m_code);
    m_limitUp->setStyleSheet("color: red");
    m_limitDown->setStyleSheet("color: rgb(0,128,0)");
    m_status->SetTextColor(Qt::blue);

    auto* rows = new QFormLayout;
    rows->setLabelAlignment(Qt::AlignRight);
    const auto pair = [](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->addWidget(left);
        row->addWidget(right);
        row->addStretch();
        return row;
    };
    rows->addRow("股东代码:", m_holder);
    rows->addRow("股票代码:", m_code);
    rows->addRow("股票名称:", m_name);
    rows->addRow("交易类型:", pair(buy, sell));
    auto* limits = new QGridLayout;
    limits->addWidget(new QLabel("涨停:"), 0, 0);
    limits->addWidget(m_limitUp, 0, 1);
    limits->addWidget(new QLabel("跌停:"), 0, 2);
    limits->addWidget(m_limitDown, 0, 3);
    limits->addWidget(new QLabel("昨收:"), 1, 0);
    limits->addWidget(m_prevClose, 1, 1);
    limits->addWidget(new QLabel("现价:"), 1, 2);
    limits->addWidget(m_last, 1, 3);
    limits->setColumnStretch(1, 1);
    limits->setColumnStretch(3, 1);
    rows->addRow(limits);
    rows->addRow("交易价格:", m_price);
    rows->addRow("交易数量:", pair(m_quantity, m_unitLabel));
    auto* ok = MakeOkButton("确  定");
    m_ok = ok;
    QBoxLayout* column = MakeColumn();
    column->addLayout(rows);
    column->addWidget(m_status);
    column->addLayout(MakeButtonRow({}, {ok, MakeCancelButton("取   消")}));
    m_holder->setMinimumContentsLength(16);

    FillHolderCombo(*m_holder);
    if (stored) {
        m_unit = stored->Unit();
        m_direction->button(stored->Sells() ? 1 : 0)->setChecked(true);
        m_code->setText(stored->code.Text());
        m_quantity->setText(QString::number(stored->quantity));
        if (stored->price <= kHighestPrice)
            m_price->setText(PriceText(stored->price, GetTradePriceDecimals(m_code->text())));
        if (!SelectHolderInCombo(*m_holder, stored->holderCode.Text()) && m_holder->count() > 0)
            m_holder->setCurrentIndex(0);
    } else {
        buy->setChecked(true);
    }
    m_unitLabel->setText(ParkedUnitText(m_unit));

    connect(m_code, &QLineEdit::textEdited, this, [this] {
        if (m_code->text().size() == kCodeLength && g_tradeSettings.autoConfirmCode)
            m_price->setFocus();
    });
    connect(m_code, &QLineEdit::editingFinished, this, &CParkedOrderEditDlg::ApplyCode);
    connect(m_quantity, &QLineEdit::textEdited, this, [this] {
        if (!m_quantity->text().isEmpty() && FitsInput(*m_quantity))
            m_quantity->setText(QString::number(m_quantity->text().toLongLong()));
    });
    for (QLineEdit* edit : {m_code, m_price, m_quantity})
        SelectAllOnFocus(*edit);
    ChainFields({m_holder, m_code, buy, sell, m_price, m_quantity}, [this] { accept(); });

    if (!m_code->text().isEmpty()) {
        m_askedCode = m_code->text();
        RequestQuote();
    }
    m_code->setFocus();
}

MsgResult CParkedOrderEditDlg::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_ANSWER_ARRIVED:
        if (const std::optional<trade_answer> answer = ReadAnswerHead(kQuoteTag))
            OnQuote(*answer);
        else
            SetReadyState(true);
        return 1;
    case UM_REQUEST_ENDED: SetReadyState(true); return 1;
    case UM_HOLDERS_LOADED: {
        const QString chosen = HolderOfCombo(*m_holder).code;
        FillHolderCombo(*m_holder);
        SelectHolderInCombo(*m_holder, chosen);
        return 1;
    }
    default: return CTradeDialog::ProcessMsg(message, wParam, lParam);
    }
}

QWidget* CParkedOrderEditDlg::CurrentDirection() const
{
    return m_direction->checkedButton() ? m_direction->checkedButton() : m_direction->button(0);
}

void CParkedOrderEditDlg::ApplyCode()
{
    QString code = m_code->text().trimmed();
    if (!QList<qsizetype>{3, 4, kCodeLength}.contains(code.size()) || !FitsInput(*m_code) ||
        QStringList{"000000", "000003", "0003"}.contains(code))
        return ClearQuote();
    code = ExpandShortCode(code);
    if (code.size() != kCodeLength)
        return;
    if (m_code->text() != code)
        m_code->setText(code);
    const QPointer self(this);
    const std::optional<int> market = ChooseMarket(this, code);
    if (!self || !market)
        return;
    const BondKind bond = GetBondKind(code, *market);
    const bool inLots =
        (*market == kShenzhen ? g_serverOptions.shenzhenBondUnit : g_serverOptions.shanghaiBondUnit) != 0;
    m_unit = bond == BondKind::None ? ParkedUnit::Shares : inLots ? ParkedUnit::Lots : ParkedUnit::Sheets;
    m_unitLabel->setText(ParkedUnitText(m_unit));
    const shareholder chosen = HolderOfCombo(*m_holder);
    if (const std::optional<shareholder> holder = SelectHolderForCode(chosen, code))
        SelectHolderInCombo(*m_holder, holder->code);
    if (code != m_askedCode) {
        m_askedCode = code;
        ClearQuote();
        RequestQuote();
    }
}

void CParkedOrderEditDlg::RequestQuote()
{
    const QString code = m_code->text();
    if (code.size() != kCodeLength)
        return;
    const shareholder chosen = HolderOfCombo(*m_holder);
    const shareholder holder = SelectHolderForCode(chosen, code).value_or(chosen);
    SetReadyState(false);
    const QPointer self(this);
    const bool sent = ::RequestQuote(holder.type, code, kQuoteTag, kThirdQuoteKind);
    if (self && !sent) {
        SetReadyState(true);
        ClearQuote();
    }
}

void CParkedOrderEditDlg::OnQuote(const trade_answer& answer)
{
    if (answer.kind != kThirdQuoteKind)
        return;
    SetReadyState(true);
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::Quote));
    if (!FailureOf(record).isEmpty())
        return ClearQuote();
    const WtLine line = record->FirstLine();
    const QString code = m_code->text();
    const int decimals = GetTradePriceDecimals(code);
    m_limitsFromCentre = line.Int(FieldId::HasLimits) != 0;
    const float prevClose = line.GetItemValueFromID(FieldId::PreviousClose).toFloat();
    const float last = line.GetItemValueFromID(FieldId::LastPrice).toFloat();
    const QString name = line.GetItemValueFromID(FieldId::Name);
    m_name->setText(name);
    m_prevClose->setText(LimitText(prevClose, decimals));
    m_last->setText(LimitText(last, decimals));
    m_last->setStyleSheet(last > prevClose ? "color: red" : last < prevClose ? "color: rgb(0,128,0)" : "");
    if (m_limitsFromCentre) {
        m_limitUp->setText(line.GetItemValueFromID(FieldId::LimitUp));
        m_limitDown->setText(line.GetItemValueFromID(FieldId::LimitDown));
        return;
    }
    const int codeClass = GetCodeClass(code);
    limit_prices limits = GetLimitPrices(name, code, codeClass == kShanghai ? kShanghai : kShenzhen, prevClose);
    if (GetBondKind(code, codeClass) != BondKind::None)
        limits = {kNoBondLimitUp, kNoBondLimitDown};
    m_limitUp->setText(LimitText(limits.up, decimals));
    m_limitDown->setText(LimitText(limits.down, decimals));
}

void CParkedOrderEditDlg::ClearQuote()
{
    for (QLabel* label : {m_name, m_limitUp, m_limitDown, m_prevClose, m_last})
        label->clear();
    m_limitsFromCentre = false;
}

void CParkedOrderEditDlg::SetReadyState(bool ready)
{
    m_ok->setEnabled(ready);
    setCursor(ready ? Qt::ArrowCursor : Qt::WaitCursor);
}

bool MayParkAtThisPrice(QWidget* dialog, const QString& code, double price, const parked_limits& limits)
{
    const QString warning = ParkedLimitWarning(code, price, limits);
    return warning.isEmpty() || AskUser(dialog, {.text = warning + "\r\n你确定要生成这笔预埋单吗?",
                                                 .buttons = TradeButtons::OkCancel,
                                                 .icon = PromptIcon::Question});
}

void CParkedOrderEditDlg::ShowProblem(QWidget* input, const QString& text)
{
    ShowFormProblem(*m_status, *input, text);
}

void CParkedOrderEditDlg::accept()
{
    ApplyCode();
    const parked_input input{.code = m_code->text().trimmed(),
                             .price = m_price->text().trimmed(),
                             .quantity = m_quantity->text().trimmed(),
                             .codeFits = FitsInput(*m_code),
                             .priceFits = FitsInput(*m_price),
                             .quantityFits = FitsInput(*m_quantity)};
    if (const std::optional<parked_problem> problem = CheckParkedInput(input)) {
        QLineEdit* const edits[] = {m_code, m_price, m_quantity};
        return ShowProblem(edits[int(problem->field)], problem->text);
    }
    const double price = input.price.toDouble();
    if (!MayParkAtThisPrice(this, input.code, price, {m_limitUp->text(), m_limitDown->text(), m_limitsFromCentre}))
        return;
    const holder_entry holder = HolderOfCombo(*m_holder);
    if (holder.code.isEmpty())
        return ShowProblem(m_holder, "请选择股东代码!");

    parked_order record;
    record.accountType = int16_t(holder.type);
    record.holderCode = holder.code;
    record.direction = char('0' + std::max(m_direction->checkedId(), 0));
    record.code = input.code;
    record.price = float(price);
    record.quantity = input.quantity.toInt();
    record.unit = int32_t(m_unit);
    record.date = Clock::Today();
    // The input is whole now: an earlier problem no longer stands beside it, also while the record is not kept.
    m_status->SetText(kReadyText);
    const QPointer self(this);
    if (m_keep(record) && self)
        CTradeDialog::accept();
}
