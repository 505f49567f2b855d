// A tool tip whose text its owner changes as the mouse moves over a chart or a list.
#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>

// It shows beside the pointer once a text has stood for the delay, and goes when the mouse leaves the owner or clicks.
class CMyToolTipCtrl : public QWidget {
public:
    explicit CMyToolTipCtrl(QWidget* owner);

    // The first line of a text of several then stands in a coloured band.
    void SetTitleMode(bool on) { m_titleMode = on; }
    void SetDelay(std::chrono::milliseconds delay) { m_delay.setInterval(delay); }
    std::chrono::milliseconds Delay() const { return m_delay.intervalAsDuration(); }
    void SetMaxTipWidth(int pixels) { m_maxWidth = pixels; }
    int MaxTipWidth() const { return m_maxWidth; }
    // It starts active.
    void Activate(bool active);
    // Plain text; an empty one hides the tip.
    void UpdateTipText(QString text);

    QString Title() const;
    QString Body() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int BandHeight() const;
    void Restart();
    void ShowBesidePointer();

    QString m_text;
    QTimer m_delay;
    int m_maxWidth = 440;
    bool m_titleMode = false;
    bool m_active = true;
};
