// The middle of the main frame, which the view in front fills. It keeps the frames in step with g_viewRegistry.
#pragma once

#include <QMdiArea>
#include <QPointer>

class CTerminalView;
class QListWidget;

class CViewArea : public QMdiArea {
public:
    explicit CViewArea(QWidget* parent);
    ~CViewArea() override;

    // The start layout, or else the quote list. It can never be closed.
    void OpenFirstView();

    bool CanClose(const CTerminalView* view) const;
    void Close(CTerminalView* view);
    // To the view that was in front before, or else to the first.
    void GoBack();
    void ShowNextView(int step = 1);
    void FocusView();

    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddFrame(CTerminalView* view);
    void BringToFront(CTerminalView* view);
    void ShowSwitchPopup();

    QListWidget* m_switchPopup;
};
