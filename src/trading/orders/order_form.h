// The inputs of one order. It asks nothing of the centre.
#pragma once

#include "trading/orders/stock_order.h"

#include <QLabel>
#include <QWidget>

#include <functional>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;

enum class OrderKinds { LimitOnly, MarketOnly, Both };
// The rows of the form, top down.
enum class FormRow { Holder, Code, Name, Kind, Price, Funds, Maximum, Quantity, WarrantKind };

// An input or a label with the name by which tests and the layout find it. A label shows plain text.
template <typename Widget>
Widget* MakeNamed(const char* name, QWidget* parent = nullptr)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    if constexpr (std::same_as<Widget, QLabel>)
        widget->setTextFormat(Qt::PlainText);
    return widget;
}

// The up and down arrows beside an edit; `step` gets 1 or -1.
QWidget* MakeSpinButtons(const QLineEdit& edit, const std::function<void(int steps)>& step);
// A captioned row of widgets side by side, of which the first `stretched` take the room. Returns the caption.
QLabel* AddFormRow(QFormLayout& rows, const QString& caption, const QWidgetList& widgets, int stretched = 1);

class COrderForm : public QWidget {
    Q_OBJECT
public:
    COrderForm(OrderSide side, OrderKinds kinds, QWidget* parent = nullptr);

    // Units, captions and the price's decimals follow it. Empties what belonged to the last one, but for the code.
    void SetSecurity(const order_security& security);
    // Forgets the security and the quantity typed for it, and the code too unless it is kept.
    void ClearSecurity(bool keepCode);
    // Offers the kinds of that shareholder's exchange. The choice stays while the exchange does.
    void OfferKinds(AccountType holderType);
    // Buy or sell: captions follow, and the maximum of the other side is emptied.
    void SetSide(OrderSide side);
    // Above the others, for what a page adds to the form.
    void InsertFirstRow(const QString& caption, QWidget* field);
    // For a page whose business relabels or leaves out rows. Returns the caption.
    QLabel* InsertRow(FormRow before, const QString& caption, QWidget* field);
    void ShowRow(FormRow row, bool shown);
    void SetCaption(FormRow row, const QString& caption);
    // Beside the maximum and the quantity, until the next security.
    void SetUnitText(const QString& unit);
    // Beside the available funds, for a page that names their currency.
    void SetFundsUnit(const QString& unit);
    // For a pop-up, whose security the user cannot change.
    void FixSecurity(const QString& securityName);
    // One that can trade the security: that one, or else the one that is selected, or else the first.
    void SelectHolder(const QString& preferredCode);
    shareholder Holder() const;
    // As the inputs stand.
    stock_order Order() const;
    // The form may be gone afterwards.
    void Refuse(const order_refusal& refusal);
    bool TakesPrice() const;
    // Unless the kind takes none: then the quantity.
    void FocusPrice();
    // Where only the button submits, Enter in the last input goes on to it.
    void SetEnterSubmits(bool submits) { m_enterSubmits = submits; }
    // For an amount or shares of a fund: the quantity takes that many decimals, and steps by whole hundreds.
    void SetQuantityDecimals(int decimals);

    QComboBox* const holder;
    QLineEdit* const code;
    QLabel* const name;
    QLineEdit* const price;
    QLabel* const funds;
    QLabel* const maximum;
    QLineEdit* const quantity;
    QComboBox* const warrantKind;
    QPushButton* const submit;

signals:
    // The user has left the code by a key.
    void CodeConfirmed();
    // The price or the kind, on which the maximum depends.
    void TermsChanged();
    void Submitted();

protected:
    bool eventFilter(QObject* input, QEvent* event) override;

private:
    QLabel* AddRow(const QString& caption, const QWidgetList& widgets);
    QWidget* MakeSpin(QLineEdit* edit);
    void Step(QObject* edit, int steps);
    order_kind Kind() const;
    void ShowKindPriceControls();

    OrderSide m_side;
    const OrderKinds m_offered;
    bool m_enterSubmits = true;
    int m_quantityDecimals = 0;
    order_security m_security;
    QFormLayout* const m_rows;
    QComboBox* const m_kind;
    QLineEdit* const m_marketPrice;
    std::array<QLabel*, 2> m_units{};
    std::array<QLabel*, 3> m_captions{};    // of the maximum, the quantity and the price
    std::array<QLabel*, 9> m_rowCaptions{}; // by FormRow
};
