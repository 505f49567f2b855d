// Two modal notices that a message box cannot give: one with a check box, and one that goes by itself.
#pragma once

#include <QDialog>

class QCheckBox;

class CNoticeTextDlg : public QDialog {
public:
    // Without a check text there is no check box.
    explicit CNoticeTextDlg(const QString& text, const QString& checkText = {}, bool checked = false,
                            QWidget* parent = nullptr);

    bool IsChecked() const;

private:
    QCheckBox* m_check;
};

// Counts the seconds down and is then accepted. The user may close it sooner.
class CWaitDlg : public QDialog {
public:
    CWaitDlg(const QString& text, int seconds, QWidget* parent = nullptr);
};
