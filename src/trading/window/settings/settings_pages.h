// The four pages of the trading settings. Each shows the values in effect when it is made.
#pragma once

#include "trading/session/settings/trade_settings.h"
#include "trading/window/folders/function_folders.h"

#include <QWidget>

class QLineEdit;

class CSettingsPage : public QWidget {
public:
    // Puts what the page shows into `settings`. A field that the user cannot mend, being disabled, and whose text
    // does not fit leaves its setting as it was.
    virtual void Save(trade_settings& settings) const = 0;

    // Whether every enabled number field holds a text that it takes, within its range where it has one.
    bool TakesFields() const;
    // Refuses the first field that it does not take, with the standard words; the page must be shown.
    void RefuseFields() const;

protected:
    // A whole number from `low` to `high`, which the standard range message asks for.
    void SetRange(QLineEdit* edit, int low, int high);

private:
    struct range {
        QLineEdit* edit;
        int low;
        int high;
    };
    QLineEdit* FirstRefused() const;
    const range* RangeOf(const QLineEdit* edit) const;

    std::vector<range> m_ranges;
};

// `shown` is what the dialog's OK compares the chosen values with; the defaults button changes it.
CSettingsPage* MakeSysParamPage(trade_settings& shown);
CSettingsPage* MakePriceLimitPage();
CSettingsPage* MakeAutoStrategyPage();
// `functions` are the choices for the start page.
CSettingsPage* MakeTreeStylePage(std::vector<function_entry> functions);
