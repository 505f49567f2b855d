// A strip whose picture runs round sideways, to show that a login is under way.
#pragma once

#include <QTimer>
#include <QWidget>

class CScrollBanner : public QWidget {
public:
    explicit CScrollBanner(QWidget* parent = nullptr);

    void StartScrolling() { m_timer.start(); }
    void StopScrolling() { m_timer.stop(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_offset = 0;
};
