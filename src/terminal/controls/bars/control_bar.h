// A docking bar of the main frame, with a narrow caption of small buttons.
#pragma once

#include <QDockWidget>

class QBoxLayout;
class QMainWindow;

// Its owner docks it with QMainWindow::addDockWidget and limits the sides with setAllowedAreas. For the bar to take
// the whole frame, the frame's central widget must be willing to shrink.
class CMyControlBar : public QDockWidget {
    Q_OBJECT
public:
    // The caption's buttons. At the side of the frame only Hide shows.
    enum class Command { Hide, Float, Third, TwoThirds, Whole, Back, Forward, Home };
    enum class Buttons { HideAndFloat, All };

    // `dockedSize` holds its width at the side of the frame and its height at the top or bottom.
    CMyControlBar(QMainWindow* frame, const QString& title, QSize dockedSize, Buttons buttons = Buttons::HideAndFloat);

    // At the top or bottom the caption is a column at the left end, or else at the right.
    void SetButtonsRight(bool right);
    virtual void Run(Command command);

    // A maximised bar keeps filling the frame as that changes size.
    bool IsMaximized() const { return m_maximized; }
    void SetMaximized(bool maximized) { Run(maximized ? Command::Whole : Command::Third); }
    QSize DockedSize() const { return m_dockedSize; }

signals:
    void MaximizedChanged(bool maximized);

protected:
    void SetContent(QWidget* content);
    void EnableCommand(Command command, bool enable);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Caption;
    class Body;

    bool IsHorizontal() const;
    void ArrangeCaption();
    void TakeShare(Command share);
    void ToggleFloating();

    QMainWindow* m_frame;
    Caption* m_caption;
    QBoxLayout* m_layout;
    QWidget* m_noTitle;
    QSize m_dockedSize;
    QSize m_floatingSize{760, 386};
    bool m_buttonsRight = false;
    bool m_maximized = false;
};
