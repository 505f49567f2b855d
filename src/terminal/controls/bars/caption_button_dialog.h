// A tool window with buttons of its own in its title bar.
#pragma once

#include <QDialog>

#include <optional>

class QHBoxLayout;
class QToolButton;

// The window manager's title bar takes no buttons, so the dialog draws its own.
class CCaptionButtonDlg : public QDialog {
public:
    explicit CCaptionButtonDlg(QWidget* parent = nullptr);

    // Each goes to the left of those before it. Make it checkable for a button of two states.
    QToolButton* AddCaptionButton(const QIcon& icon, const QString& label);
    // What lies under the title bar: give it a layout, or put children on it.
    QWidget* Client() const { return m_client; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QHBoxLayout* m_captionRow;
    QWidget* m_client;
    std::optional<QPoint> m_grip; // where the title bar is being held
};
