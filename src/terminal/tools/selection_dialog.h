// The window of a selection tool: its run with the progress, counts and status that show it, and a close button
// that stops the run instead while one goes on. Enter does nothing; Escape is the close button.
#pragma once

#include "terminal/tools/selection_run.h"

#include <QDialog>

class QPushButton;

QPushButton* MakeToolButton(const QString& text, const QString& name);

class CSelectionDlg : public QDialog {
public:
    bool IsRunning() const { return m_run.IsRunning(); }
    void reject() override;

protected:
    CSelectionDlg(const QString& title, QWidget* parent);

    // The counts above the progress bar.
    QLayout* MakeCountsLayout();
    // Renames the close button while a run goes on.
    void ShowRunning(bool running);
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    CColorLabel* m_status;
    CColorProgressCtrl* m_progress;
    QLabel* m_stockCount;
    QLabel* m_selectedCount;
    QPushButton* m_close;
    SelectionRun m_run;
};
