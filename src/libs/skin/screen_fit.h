// Keeps every window of a program on the screen's work area. A window that would come up larger than the area is
// fitted to it; one whose content cannot be made that small has its content scroll, with its row of buttons kept in
// sight below. On a screen that holds the window nothing changes. Every window that is placed comes with its whole
// frame on the area, its caption too, also where the frame is known only after the window shows.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QMargins;
class QWidget;

// ApplyApplicationLook installs one for the application; it acts on each showing of a top-level window, before the
// window is placed.
class ScreenFit : public QObject {
public:
    using QObject::QObject;

    // Fits the window to its screen's work area and, where its place is its own, moves it onto the area.
    static void Fit(QWidget& window);

    // The frame margins that the window system has told for a window, empty until it has framed the window. Tests
    // put in a source of their own, to tell a frame when they choose; an empty source gives back the window system's.
    using FrameSource = std::function<QMargins(const QWidget&)>;
    static void TakeFramesFrom(FrameSource source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckFramed(QObject* watched);

    // Shown before the window system told their frame: placed again, where need be, once it has.
    std::vector<QPointer<QWidget>> m_unframed;
};
