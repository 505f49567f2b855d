// Lets the user pick one of a few texts.
#pragma once

#include <QDialog>

class QListWidget;

class CChooseDlg : public QDialog {
public:
    static constexpr int kMaxChoices = 10;

    explicit CChooseDlg(const QString& prompt, QWidget* parent = nullptr);

    // Ignored once the list is full.
    void AddChoice(const QString& text);
    // After the choices. An index that none has selects nothing.
    void SetSelection(int index);
    // What was set, until the user has pressed OK.
    int Selection() const { return m_selection; }

    void accept() override;

private:
    QListWidget* m_list;
    int m_selection = 0;
};
