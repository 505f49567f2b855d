// The skinned caption of a frame that has none of the desktop's: icon, title and system buttons. Dragging it moves
// the frame, and a double click maximises or restores it.
#pragma once

#include <QWidget>

#include <optional>

class CSkinButton;

namespace shell {

class CCaptionBar : public QWidget {
public:
    // It shows the frame's title, in the skin of that broker.
    CCaptionBar(QWidget& frame, int brokerNumber);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CSkinButton* AddButton(const char* name, const QString& tip);
    void ToggleMaximized();

    QWidget& m_frame;
    const QString m_background;
    CSkinButton* m_minimize = nullptr;
    CSkinButton* m_maximize = nullptr;
    CSkinButton* m_restore = nullptr;
    std::optional<QPoint> m_grabOffset; // of the pointer from the frame's corner, while dragging
};

} // namespace shell
