// Stops a report's computation as Escape in its progress window would, at the first step, before the first row. The
// window has not shown by then: it waits until the work has lasted a moment.
#pragma once

#include "support/ui.h"
#include "terminal/controls/widgets/progress.h"

#include <QApplication>

class StopAtFirstStep : public QObject {
public:
    explicit StopAtFirstStep(QString screenshot = {}) : m_screenshot(std::move(screenshot))
    {
        qApp->installEventFilter(this);
    }
    ~StopAtFirstStep() override { qApp->removeEventFilter(this); }

    // A step puts the percentage into the title.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* progress = dynamic_cast<CProgressWnd*>(watched);
        if (progress && event->type() == QEvent::WindowTitleChange && progress->windowTitle().endsWith("%]") &&
            !progress->Cancelled()) {
            if (!m_screenshot.isEmpty())
                Screenshot(*progress, m_screenshot);
            progress->reject();
        }
        return false;
    }

private:
    QString m_screenshot;
};
