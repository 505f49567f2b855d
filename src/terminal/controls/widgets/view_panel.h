// The base of the panels that a view draws inside itself and that are no windows.
#pragma once

#include "platform/messages.h"

#include <QPixmap>
#include <QRect>

class Canvas;
class QPainter;

// The panel's picture is drawn once, and again only after Invalidate or a change of size.
class CViewPanel {
public:
    static constexpr MsgResult kNotHandled = -1;

    virtual ~CViewPanel() = default;

    // In the owning view.
    QRect Rect() const { return m_rect; }
    void SetRect(const QRect& rect) { m_rect = rect; }
    void Invalidate() { m_dirty = true; }
    // With the view's painter.
    void Paint(QPainter& painter);

    virtual MsgResult ProcessMsg(int, MsgParam, MsgParam) { return kNotHandled; }

protected:
    // In the panel's own coordinates, over the scheme's background.
    virtual void Draw(Canvas& canvas) = 0;

private:
    QRect m_rect;
    QPixmap m_picture;
    bool m_dirty = true;
};
