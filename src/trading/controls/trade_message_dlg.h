// The dialog behind TradeMessageBox.
#pragma once

#include "trading/session/message_box.h"

// For SetTradeMessageDialog. A dialog that is destroyed while it is open has been declined.
Button RunTradeMessageDlg(const trade_message& message);
// Declines every box that is open, wherever it stands: a question asked before the trading window locked or closed is
// not answered after it.
void DeclineTradeMessages();
