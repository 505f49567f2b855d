// The frame of a view inside the main frame.
#pragma once

#include <QMdiSubWindow>

class QMdiArea;

// It has no border, buttons or keys of its own, and always fills the area. It is never maximised in Qt's sense, which
// would put the view's title into the main frame's. Closing it destroys the view.
class CChildFrame : public QMdiSubWindow {
public:
    // Takes the view, and shows it in the area.
    CChildFrame(QMdiArea& area, QWidget* view);

    // The frames that open at start-up cannot be closed.
    void SetProtected(bool on) { m_protected = on; }
    bool IsProtected() const { return m_protected; }

    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FillArea();

    bool m_protected = false;
};
