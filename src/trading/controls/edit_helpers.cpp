#include "trading/controls/edit_helpers.h"

#include "platform/format.h"
#include "trading/controls/trade_dialog.h"
#include "trading/session/rules/trade_text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

constexpr int64_t kMaxQuantity = 999'999'999;
constexpr double kMaxPrice = 10'000;

class InputClassValidator : public QValidator {
public:
    InputClassValidator(InputClass inputClass, int maxDecimals, Misfit misfit, QObject* parent)
        : QValidator(parent), m_class(inputClass), m_maxDecimals(maxDecimals), m_misfit(misfit)
    {}

    State validate(QString& text, int&) const override
    {
        if (ValidateInputText(text, m_class, m_maxDecimals))
            return Acceptable;
        return m_misfit == Misfit::Kept ? Intermediate : Invalid;
    }

private:
    InputClass m_class;
    int m_maxDecimals;
    Misfit m_misfit;
};

using Captions = std::array<const char*, 3>;

void SetCaptions(const std::array<QLabel*, 3>& labels, const Captions& captions)
{
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(captions[i]);
}

} // namespace

void ValidateEditInput(QLineEdit& edit, InputClass inputClass, int maxDecimals, Misfit misfit)
{
    delete dynamic_cast<const InputClassValidator*>(edit.validator());
    edit.setValidator(new InputClassValidator(inputClass, maxDecimals, misfit, &edit));
    // Every class but Any is made of Latin characters, which a composition could only garble.
    if (inputClass != InputClass::Any)
        SwitchImeOff(edit);
}

bool FitsInput(const QLineEdit& edit)
{
    return edit.hasAcceptableInput();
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
    const int64_t quantity = ParseInt(edit.text()) + int64_t(steps) * int(step);
    edit.setText(QString::number(std::clamp<int64_t>(quantity, 0, kMaxQuantity)));
}

void StepPriceEdit(QLineEdit& edit, int decimals, int steps)
{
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
