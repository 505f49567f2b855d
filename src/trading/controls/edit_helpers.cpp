#include "trading/controls/edit_helpers.h"

#include "platform/field_caption.h"
#include "platform/field_texts.h"
#include "platform/format.h"
#include "trading/controls/safe_edit.h"
#include "trading/controls/trade_dialog.h"
#include "trading/session/rules/trade_text.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>

namespace {

constexpr int64_t kMaxQuantity = 999'999'999;
constexpr double kMaxPrice = 10'000;

// Refuses a misfit text once the focus has gone to another field of the same window; leaving the window, or a page
// that is being hidden, asks nothing.
class MisfitOnLeaving : public QObject {
public:
    explicit MisfitOnLeaving(QLineEdit& edit) : QObject(&edit), m_edit(edit) { edit.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusOut || FitsInput(m_edit))
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(
                this, [this] { Refuse(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Refuse()
    {
        const QWidget* focus = QApplication::focusWidget();
        if (m_edit.isVisible() && focus && focus != &m_edit && focus->window() == m_edit.window())
            RefuseMisfit(m_edit);
    }

    QLineEdit& m_edit;
};

class InputClassValidator : public QValidator {
public:
    InputClassValidator(InputClass inputClass, int maxDecimals, Misfit misfit, QObject* parent,
                        bool fixedDecimals = false)
        : QValidator(parent), m_class(inputClass), m_maxDecimals(maxDecimals), m_misfit(misfit),
          m_fixedDecimals(fixedDecimals)
    {}

    State validate(QString& text, int&) const override
    {
        const bool fits = m_fixedDecimals ? ValidateFixedDecimalText(text, m_maxDecimals)
                                          : ValidateInputText(text, m_class, m_maxDecimals);
        if (fits)
            return Acceptable;
        return m_misfit == Misfit::Kept ? Intermediate : Invalid;
    }

    InputClass Class() const { return m_class; }

private:
    InputClass m_class;
    int m_maxDecimals;
    Misfit m_misfit;
    bool m_fixedDecimals;
};

void SetRule(QLineEdit& edit, InputClassValidator* rule)
{
    delete dynamic_cast<const InputClassValidator*>(edit.validator());
    edit.setValidator(rule);
    // Every class but Any is made of Latin characters, which a composition could only garble.
    if (rule->Class() != InputClass::Any)
        SwitchImeOff(edit);
}

using Captions = std::array<const char*, 3>;

void SetCaptions(const std::array<QLabel*, 3>& labels, const Captions& captions)
{
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(captions[i]);
}

} // namespace

void ValidateEditInput(QLineEdit& edit, InputClass inputClass, int maxDecimals, Misfit misfit)
{
    SetRule(edit, new InputClassValidator(inputClass, maxDecimals, misfit, &edit));
}

void ValidateFixedDecimalInput(QLineEdit& edit, int decimals)
{
    SetRule(edit, new InputClassValidator(InputClass::Decimal, decimals, Misfit::Kept, &edit, true));
}

void ValidateMoneyInput(QLineEdit& edit)
{
    ValidateFixedDecimalInput(edit, kMoneyDecimals);
}

bool FitsInput(const QLineEdit& edit)
{
    return edit.hasAcceptableInput();
}

bool RefuseMisfit(QLineEdit& edit)
{
    const auto* rule = dynamic_cast<const InputClassValidator*>(edit.validator());
    return RefuseMisfit(edit, CaptionedRefusal(edit, MisfitText(rule ? rule->Class() : InputClass::Any)));
}

bool RefuseMisfit(QLineEdit& edit, const QString& reason)
{
    if (FitsInput(edit))
        return true;
    const QPointer field(&edit);
    RefuseInput(&edit, reason, PromptIcon::Warning);
    if (field)
        field->selectAll();
    return false;
}

bool RefuseMisfit(QComboBox& combo)
{
    return !combo.lineEdit() || RefuseMisfit(*combo.lineEdit());
}

bool RefuseMisfit(CSafeEdit& edit)
{
    if (edit.Fits())
        return true;
    RefuseInput(&edit, CaptionedRefusal(edit, edit.RefusalText()), PromptIcon::Warning);
    return false;
}

QString MisfitText(InputClass inputClass)
{
    switch (inputClass) {
    case InputClass::Digits:
    case InputClass::Quantity: return RefusalText(FieldKind::WholeNumber);
    case InputClass::Decimal:
    case InputClass::SignedDecimal: return RefusalText(FieldKind::Number);
    case InputClass::Letters: return RefusalText(FieldKind::Letters);
    case InputClass::LettersAndDigits: return RefusalText(FieldKind::LettersAndDigits);
    default: return RefusalText(FieldKind::Text);
    }
}

void RefuseMisfitOnLeaving(QLineEdit& edit)
{
    new MisfitOnLeaving(edit);
}

bool QuoteMayFillPrice(const QLineEdit& price, bool followsQuotes)
{
    return FitsInput(price) && (followsQuotes || price.text().toDouble() == 0);
}

bool RequireInput(QLineEdit& edit, const QString& fieldName)
{
    if (!edit.text().isEmpty())
        return true;
    RefuseInput(&edit, Format("请输入%s", fieldName));
    return false;
}

bool CheckHolderSelected(QComboBox& holders)
{
    if (holders.currentIndex() >= 0)
        return true;
    RefuseInput(&holders, "股东代码不能为空!");
    return false;
}

void StepQuantityEdit(QLineEdit& edit, QuantityStep step, int steps)
{
    if (!FitsInput(edit))
        return;
    const int64_t quantity = ParseInt(edit.text()) + int64_t(steps) * int(step);
    edit.setText(QString::number(std::clamp<int64_t>(quantity, 0, kMaxQuantity)));
}

void StepPriceEdit(QLineEdit& edit, int decimals, int steps)
{
    if (!FitsInput(edit))
        return;
    const double price = ParseDouble(edit.text()) + steps * (decimals == 2 ? 0.01 : 0.001);
    edit.setText(PriceToText(price > 0 ? std::min(price, kMaxPrice) : 0, decimals));
}

void ToggleBondPriceLabels(const std::array<QLabel*, 3>& labels, bool bond)
{
    SetCaptions(labels, bond ? Captions{"净价", "全价", "利息"} : Captions{"现价", "涨停", "跌停"});
}

void ToggleSellLabels(const std::array<QLabel*, 3>& labels, bool lending)
{
    SetCaptions(labels, lending ? Captions{"最大可融:", "融券数量:", "融券价格:"}
                                : Captions{"最大可卖:", "卖出数量:", "卖出价格:"});
}
