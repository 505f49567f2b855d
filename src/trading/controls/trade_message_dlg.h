// The dialog behind TradeMessageBox.
#pragma once

#include "trading/session/message_box.h"

// For SetTradeMessageDialog. A dialog that is destroyed while it is open has been declined.
Button RunTradeMessageDlg(const trade_message& message);
