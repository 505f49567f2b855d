#include "terminal/controls/widgets/view_panel.h"

#include "terminal/controls/draw/canvas.h"

void CViewPanel::Paint(QPainter& painter)
{
    if (m_rect.isEmpty())
        return;
    const qreal ratio = painter.device()->devicePixelRatio();
    if (std::exchange(m_dirty, false) || m_picture.size() != m_rect.size() * ratio) {
        m_picture = QPixmap(m_rect.size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(g_drawKit.GetFill(KitFill::Background));
        Canvas canvas(&m_picture);
        Draw(canvas);
    }
    painter.drawPixmap(m_rect.topLeft(), m_picture);
}
