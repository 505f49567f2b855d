// The keyboard spirit: type a code, the initials of a name or a shortcut, and choose among what it may stand for.
#pragma once

#include "terminal/core/input/typed_input.h"
#include "terminal/core/securities/markets.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QTreeWidget;

// A pop-up, so that it has the very next key however fast the user types.
class CKeyboardSpiritDlg : public QDialog {
public:
    // It stands in the bottom right corner of `anchor`.
    CKeyboardSpiritDlg(const QString& typed, QWidget& anchor, MatchScope scope);

    std::optional<TypedMatch> Choice() const;
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowMatches(const QString& typed);

    MatchScope m_scope;
    std::vector<TypedMatch> m_matches;
    QLineEdit* m_input;
    QTreeWidget* m_list;
};

// For g_keyboardSpirit.
StockIndex PickStockBySpirit(const QString& typed, QWidget* anchor);
