// The dialogs that edit one price warning and one formula warning.
#pragma once

#include "libs/formula/index_info.h"
#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/core/securities/records.h"
#include "terminal/core/settings/warning_settings.h"

#include <QDialog>

class CDescFormDlg;
class QComboBox;
class QFormLayout;

// A trade hint needs an order panel to go to.
bool OffersTradeHints();

// What is wrong with the prices; empty when nothing is.
QString CheckPriceWarning(const price_warn_entry& entry, bool requirePrice);

class CPriceWarnDlg : public QDialog {
public:
    // Opened from a chart, it requires a price, and exec() may also give one of these.
    enum class Caller { Page, Chart };
    enum ExtraResult { kDeleteRequested = Accepted + 1, kAllSettings };

    CPriceWarnDlg(const stock_code_record& record, const price_warn_entry& entry, Caller caller, QWidget* parent);

    price_warn_entry Entry() const;
    void accept() override;

private:
    struct Side {
        KeepingDoubleSpinBox* price;
        QComboBox* hint;
    };
    Side AddSide(QFormLayout& form, const QString& label, const QString& name, float price, int decimals,
                 TradeHint hint);

    price_warn_entry m_entry;
    bool m_requirePrice;
    Side m_upper{};
    Side m_lower{};
};

// A condition that has a formula keeps it; only its parameters change.
class CFormulaWarnDlg : public QDialog {
public:
    CFormulaWarnDlg(const formula_warn_condition& condition, QWidget* parent);

    const formula_warn_condition& Condition() const { return m_condition; }
    void accept() override;

private:
    void LoadForm();

    formula_warn_condition m_condition;
    tag_INDEXINFO m_formula; // a copy, so that the calculator's own values stay
    QComboBox* m_formulaBox;
    CDescFormDlg* m_paramForm;
};
