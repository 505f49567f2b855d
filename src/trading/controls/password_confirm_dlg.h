// Asks for a trading password again, and compares it with the one that the account logged in with.
#pragma once

class QWidget;

enum class ConfirmPurpose {
    ResetOrderCheck, // switching the per-order password check off
    Order,           // the current account's password; all others ask for the main account's
    Unlock,
    SecurityService,
};

// Modal. False after Cancel, and after three wrong passwords.
bool ConfirmTradePassword(ConfirmPurpose purpose, QWidget* parent);
