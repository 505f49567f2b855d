// The keys that open the keyboard spirit, and the way to it from pages and pickers.
#pragma once

#include "terminal/core/securities/markets.h"

#include <QWidget>

#include <functional>

// A digit, a Latin letter, '.' or '?', typed without Ctrl or Alt.
bool IsSpiritKey(const QKeyEvent& event);

// Both run the spirit modally, with the typed text in it, at the bottom right of `anchor`.
struct KeyboardSpirit {
    // Offers everything, and carries out the choice.
    std::function<void(const QString& typed, QWidget* anchor)> run;
    // Offers securities; kNoStock when none was chosen.
    std::function<StockIndex(const QString& typed, QWidget* anchor)> pickStock;
};

// Filled at start-up.
inline KeyboardSpirit g_keyboardSpirit;

// The base of the side-tree pages: typing into one opens the spirit over the view in front.
class CKeySpiritWnd : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
