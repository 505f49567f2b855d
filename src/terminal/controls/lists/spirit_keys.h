// The keys that open the keyboard spirit, and the way to it from pages and pickers.
#pragma once

#include "terminal/core/securities/markets.h"

#include <QWidget>

#include <functional>

// A digit, a Latin letter, '.' or '?', typed without Ctrl or Alt.
bool IsSpiritKey(const QKeyEvent& event);

// For the floating windows over the views: the spirit's keys, F1 to F11 and Delete work as they do in the view in
// front, which comes forward. False, and nothing done, for any other key or when no view is open.
bool ForwardKeyToActiveView(const QKeyEvent& event);

// Both open the spirit, with the typed text in it, at the bottom right of `anchor`.
struct KeyboardSpirit {
    // Offers everything. Returns at once, and carries out the choice when it is made.
    std::function<void(const QString& typed, QWidget* anchor)> run;
    // Offers securities, and waits; kNoStock when none was chosen.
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
