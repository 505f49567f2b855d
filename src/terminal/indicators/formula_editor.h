// The editor of a formula's parameters and note, and the password that may guard it.
#pragma once

#include "terminal/controls/pickers/note_dialogs.h"

// Asks for the formula's password when it has one, then runs the editor. True when the formula was changed.
bool PopupDlg(QWidget* parent, int kind, int index, int periodSlot);

class CFormulaPasswordDlg : public CInputLineDlg {
public:
    CFormulaPasswordDlg(const QString& formulaName, const QString& expectedPassword, QWidget* parent = nullptr);

    void accept() override;

private:
    QString m_expected;
};
