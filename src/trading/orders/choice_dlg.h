// Asks the user for the exchange of a code that both have.
#pragma once

#include "trading/controls/trade_dialog.h"

#include <optional>

// Accepted for Shanghai.
class CChoiceDlg : public CTradeDialog {
public:
    explicit CChoiceDlg(QWidget* parent);
};

// kShenzhen or kShanghai. Nothing when `asker` was destroyed while the user was being asked.
std::optional<int> ChooseMarket(QWidget* asker, const QString& code);
