// The date from which prices are adjusted, and the direction. OK stores both in the settings.
#pragma once

#include <QDialog>

class QDateEdit;
class QRadioButton;

class CFixedAdjustDlg : public QDialog {
public:
    explicit CFixedAdjustDlg(QWidget* parent = nullptr);

    void accept() override;

private:
    QDateEdit* m_start;
    QRadioButton* m_backward;
};
