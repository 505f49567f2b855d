#include "trading/orders/order_form.h"

#include "platform/format.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/account_combos.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

COrderForm::COrderForm(OrderSide side, OrderKinds kinds, QWidget* parent)
    : QWidget(parent), holder(MakeNamed<QComboBox>("holder", this)), code(MakeNamed<QLineEdit>("code", this)),
      name(MakeNamed<QLabel>("name", this)), price(MakeNamed<QLineEdit>("price", this)),
      funds(MakeNamed<QLabel>("funds", this)), maximum(MakeNamed<QLabel>("maximum", this)),
      quantity(MakeNamed<QLineEdit>("quantity", this)), warrantKind(MakeNamed<QComboBox>("warrantKind", this)),
      submit(MakeTradeButton(side == OrderSide::Exercise ? "确认" : "下  单", "submit", this,
                             [this] { emit Submitted(); })),
      m_side(side), m_offered(kinds), m_rows(new QFormLayout(this)), m_kind(MakeNamed<QComboBox>("kind", this)),
      m_marketPrice(new QLineEdit("市价委托", this)), m_units{new QLabel, new QLabel}
{
    const bool exercise = side == OrderSide::Exercise;
    m_rows->setContentsMargins({});
    m_rows->setVerticalSpacing(2);
    m_rows->setLabelAlignment(Qt::AlignRight);
    using enum FormRow;
    const auto add = [this](FormRow row, const QString& caption, const QWidgetList& widgets) {
        return m_rowCaptions[size_t(row)] = AddRow(caption, widgets);
    };
    add(Holder, "股东代码:", {holder});
    add(Code, exercise ? "行权代码:" : "证券代码:", {code});
    add(Name, "证券名称:", {name});
    add(Kind, "报价方式:", {m_kind});
    ShowRow(Kind, kinds != OrderKinds::LimitOnly);
    m_captions[2] =
        add(Price, exercise ? "行权价格:" : "买入价格:", {price, m_marketPrice, MakeSpin(price), new QLabel("元")});
    ShowRow(Price, kinds != OrderKinds::MarketOnly);
    add(Funds, "可用资金:", {funds});
    ShowRow(Funds, side != OrderSide::Sell);
    m_captions[0] = add(Maximum, exercise ? "可用数量:" : "最大可买:", {maximum, m_units[0]});
    m_captions[1] = add(Quantity, exercise ? "行权数量:" : "买入数量:", {quantity, MakeSpin(quantity), m_units[1]});
    add(WarrantKind, "权证类别:", {warrantKind});
    ShowRow(WarrantKind, exercise && g_edition == Edition::Wemb);
    m_rows->addRow(QString(), submit);
    setFixedWidth(fontMetrics().horizontalAdvance("股") * 19);

    warrantKind->addItems({"认购", "认沽"});
    m_marketPrice->setEnabled(false);
    price->setEnabled(!exercise || g_serverOptions.warrantPriceEnabled);
    code->setMaxLength(6);
    price->setMaxLength(7);
    quantity->setMaxLength(9);
    ValidateEditInput(*code, InputClass::Digits, 0, Misfit::Kept);
    ValidateEditInput(*quantity, InputClass::Digits, 0, Misfit::Kept);
    SwitchImeOff(*code);

    ChainFields({holder, code, m_kind, price, quantity, warrantKind}, [this] {
        if (m_enterSubmits)
            emit Submitted();
        else
            submit->setFocus();
    });
    for (QLineEdit* edit : {code, price, quantity})
        edit->installEventFilter(this);
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        ShowKindPriceControls();
        emit TermsChanged();
    });
    OfferKinds(AccountType::ShenzhenA);
    SetSecurity({});
}

QLabel* AddFormRow(QFormLayout& rows, const QString& caption, const QWidgetList& widgets, int stretched)
{
    auto* field = new QWidget;
    auto* row = new QHBoxLayout(field);
    row->setContentsMargins({});
    row->setSpacing(2);
    for (QWidget* widget : widgets)
        row->addWidget(widget, row->count() < stretched);
    auto* label = new QLabel(caption);
    rows.addRow(label, field);
    return label;
}

QLabel* COrderForm::AddRow(const QString& caption, const QWidgetList& widgets)
{
    return AddFormRow(*m_rows, caption, widgets, widgets.contains(m_marketPrice) ? 2 : 1);
}

QWidget* MakeSpinButtons(const QLineEdit& edit, const std::function<void(int steps)>& step)
{
    auto* spin = new QWidget;
    auto* column = new QVBoxLayout(spin);
    column->setContentsMargins({});
    column->setSpacing(0);
    for (const int steps : {1, -1}) {
        auto* button = new QToolButton;
        button->setArrowType(steps > 0 ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, edit.sizeHint().height() / 2);
        QObject::connect(button, &QToolButton::clicked, spin, [=] { step(steps); });
        column->addWidget(button);
    }
    return spin;
}

QWidget* COrderForm::MakeSpin(QLineEdit* edit)
{
    return MakeSpinButtons(*edit, [=, this](int steps) { Step(edit, steps); });
}

void COrderForm::Step(QObject* edit, int steps)
{
    using enum OrderUnit;
    const OrderUnit unit = m_security.unit;
    if (edit == price && TakesPrice())
        StepPriceEdit(*price, m_security.decimals, steps);
    else if (edit == quantity && m_quantityDecimals > 0)
        quantity->setText(
            QString::number(std::max(0.0, ParseDouble(quantity->text()) + steps * 100.0), 'f', m_quantityDecimals));
    else if (edit == quantity)
        StepQuantityEdit(*quantity,
                         unit == Shares ? QuantityStep::Shares
                         : unit == Lots ? QuantityStep::BondLots
                                        : QuantityStep::BondSheets,
                         steps);
}

void COrderForm::SetSecurity(const order_security& security)
{
    m_security = security;
    for (QLabel* label : {name, funds, maximum})
        label->clear();
    price->clear();
    ValidateEditInput(*price, InputClass::Decimal, security.decimals, Misfit::Kept);
    for (QLabel* label : m_units)
        label->setText(m_side == OrderSide::Exercise ? "份" : security.UnitText());
    if (m_side == OrderSide::Sell)
        ToggleSellLabels(m_captions, security.bond == BondKind::Repo);
}

void COrderForm::ClearSecurity(bool keepCode)
{
    SetSecurity({});
    quantity->clear();
    if (!keepCode)
        code->clear();
}

void COrderForm::SetSide(OrderSide side)
{
    m_side = side;
    maximum->clear();
    if (side == OrderSide::Sell)
        return ToggleSellLabels(m_captions, m_security.bond == BondKind::Repo);
    m_captions[0]->setText("最大可买:");
    m_captions[1]->setText("买入数量:");
    m_captions[2]->setText("买入价格:");
}

void COrderForm::InsertFirstRow(const QString& caption, QWidget* field)
{
    m_rows->insertRow(0, caption, field);
}

QLabel* COrderForm::InsertRow(FormRow before, const QString& caption, QWidget* field)
{
    int row = 0;
    QFormLayout::ItemRole role{};
    m_rows->getWidgetPosition(m_rowCaptions[size_t(before)], &row, &role);
    auto* label = new QLabel(caption);
    m_rows->insertRow(row, label, field);
    return label;
}

void COrderForm::ShowRow(FormRow row, bool shown)
{
    m_rows->setRowVisible(m_rowCaptions[size_t(row)], shown);
}

void COrderForm::SetCaption(FormRow row, const QString& caption)
{
    m_rowCaptions[size_t(row)]->setText(caption);
}

void COrderForm::SetQuantityDecimals(int decimals)
{
    m_quantityDecimals = decimals;
    if (decimals > 0)
        ValidateFixedDecimalInput(*quantity, decimals);
    else
        ValidateEditInput(*quantity, InputClass::Digits, 0, Misfit::Kept);
}

void COrderForm::SetUnitText(const QString& unit)
{
    for (QLabel* label : m_units)
        label->setText(unit);
}

void COrderForm::SetFundsUnit(const QString& unit)
{
    if (auto* row = qobject_cast<QBoxLayout*>(funds->parentWidget()->layout()))
        row->addWidget(new QLabel(unit));
}

void COrderForm::OfferKinds(AccountType holderType)
{
    std::vector<order_kind> kinds;
    if (m_offered != OrderKinds::LimitOnly)
        kinds = MarketOrderKinds(holderType);
    if (m_offered != OrderKinds::MarketOnly)
        kinds.insert(kinds.begin(), order_kind());
    bool same = m_kind->count() == int(kinds.size());
    for (int i = 0; same && i < m_kind->count(); ++i)
        same = m_kind->itemData(i) == kinds[i].code;
    if (same)
        return;

    const QSignalBlocker quiet(m_kind);
    m_kind->clear();
    for (const order_kind& kind : kinds)
        m_kind->addItem(kind.name, kind.code);
    ShowKindPriceControls();
}

void COrderForm::FixSecurity(const QString& securityName)
{
    // Shown as the name is, not as an input that is out of use.
    auto* fixedCode = new QLabel(m_security.code);
    fixedCode->setTextFormat(Qt::PlainText);
    static_cast<QBoxLayout*>(code->parentWidget()->layout())->insertWidget(0, fixedCode, 1);
    code->setText(m_security.code);
    code->setEnabled(false);
    code->hide();
    name->setText(securityName);
    ShowRow(FormRow::Funds, false);
}

void COrderForm::SelectHolder(const QString& preferredCode)
{
    QComboBox& combo = *holder;
    const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    int best = -1;
    int bestRank = 0;
    for (int item = 0; item < combo.count(); ++item) {
        const size_t index = combo.itemData(item).toUInt();
        if (index >= entries.size() || entries[index].type != m_security.holderType)
            continue;
        const int rank = entries[index].code == preferredCode ? 3 : item == combo.currentIndex() ? 2 : 1;
        if (rank > bestRank) {
            best = item;
            bestRank = rank;
        }
    }
    if (best >= 0)
        combo.setCurrentIndex(best);
}

shareholder COrderForm::Holder() const
{
    const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    const size_t index = holder->currentData().toUInt();
    return index < entries.size() ? shareholder(entries[index]) : shareholder();
}

stock_order COrderForm::Order() const
{
    return {.side = m_side,
            .security = m_security,
            .name = name->text(),
            .holder = SelectHolderForCode(Holder(), m_security.code).value_or(Holder()),
            .kind = Kind(),
            .price = FitsInput(*price) ? price->text().toDouble() : 0,
            .quantity = FitsInput(*quantity) ? quantity->text().toInt() : 0,
            .warrantKind = warrantKind->currentIndex()};
}

void COrderForm::Refuse(const order_refusal& refusal)
{
    // Selected whole, so that what is typed next replaces it.
    const QPointer<QLineEdit> edit = refusal.input == order_refusal::Input::Price ? price : quantity;
    RefuseInput(edit, refusal.text, PromptIcon::Warning);
    if (edit)
        edit->selectAll();
}

order_kind COrderForm::Kind() const
{
    return {m_kind->currentText(), m_kind->currentData().toInt()};
}

bool COrderForm::TakesPrice() const
{
    return m_offered != OrderKinds::MarketOnly && Kind().code == 0 && price->isEnabled();
}

void COrderForm::ShowKindPriceControls()
{
    price->setVisible(Kind().code == 0);
    m_marketPrice->setVisible(Kind().code > 0);
}

void COrderForm::FocusPrice()
{
    QLineEdit* edit = TakesPrice() ? price : quantity;
    edit->setFocus();
    edit->selectAll();
}

bool COrderForm::eventFilter(QObject* input, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        static_cast<QLineEdit*>(input)->selectAll();
    else if (event->type() == QEvent::FocusOut && input == price)
        emit TermsChanged();
    if (event->type() != QEvent::KeyPress)
        return false;

    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    if (input != code && press->modifiers() & Qt::KeypadModifier && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        Step(input, key == Qt::Key_Plus ? 1 : -1);
        return true;
    }
    // Queued, as the receiver may open a dialog that this form does not outlive.
    if (input == code && (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down))
        QMetaObject::invokeMethod(this, &COrderForm::CodeConfirmed, Qt::QueuedConnection);
    return false;
}
