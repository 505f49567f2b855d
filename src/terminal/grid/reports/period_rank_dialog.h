// "阶段排行": the interval, the ranking and the list with which a new report view opens its interval report.
#pragma once

#include "terminal/workspace/list_window.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;

class CPeriodRankDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPeriodRankDlg(QWidget* parent = nullptr);

    void accept() override;

private:
    void FillList();

    QDateEdit* m_start;
    QDateEdit* m_end;
    QButtonGroup* m_rankKinds;
    QButtonGroup* m_rangeKinds;
    QComboBox* m_list;
    QCheckBox* m_exactAdjust;
    std::vector<ListId> m_lists; // of the entries
};
