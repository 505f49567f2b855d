// 主站测速: probes every quote host, lists them with the best first, and lets the user pick one.
#pragma once

#include "terminal/quote_session/hosts/host_probe.h"

#include <QDialog>

class CColorLabel;
class QTreeWidget;

class CSpeedTestDlg : public QDialog {
public:
    explicit CSpeedTestDlg(QWidget* parent = nullptr);

    // An index of g_quoteHosts; -1 while no row is selected.
    int ChosenHost() const;
    void accept() override;
    void done(int result) override;

private:
    void AddRow(int host, const QStringList& figures, const QString& icon = {});
    void Test();
    void ShowResults();

    QTreeWidget* m_list;
    CColorLabel* m_status;
    QPushButton* m_retest;
    std::optional<CHostSurvey> m_survey;
};
