// The window of a test over past days, which runs in the window's own event loop: Esc or closing the window while the
// test runs stops the test, and the window closes only once it is idle.
#pragma once

#include <QCloseEvent>
#include <QDialog>

class CTestRunDialog : public QDialog {
public:
    using QDialog::QDialog;

    bool IsRunning() const { return !m_idle; }

    void reject() override
    {
        if (!m_idle) {
            m_running = false;
            return;
        }
        QDialog::reject();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!m_idle) {
            m_running = false;
            return event->ignore();
        }
        QDialog::closeEvent(event);
    }

    // Cleared to stop the run; the run sets m_idle again when it has stopped.
    bool m_running = false, m_idle = true;
};
