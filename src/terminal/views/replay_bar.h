// The controls of the intraday replay, which step the chart through its minutes.
#pragma once

#include <QFrame>
#include <QTimer>

class QToolButton;

// The wParam of UM_MOVE_CURSOR.
enum class ReplayMove { First, BackTen, ForwardTen, Last, Next };

class ReplayBar : public QFrame {
    Q_OBJECT
public:
    // Plays from the start.
    explicit ReplayBar(QWidget* parent);

signals:
    void Moved(ReplayMove move);
    void Ended();

private:
    void SetPlaying(bool playing);

    QTimer m_timer;
    QToolButton* m_play;
};
