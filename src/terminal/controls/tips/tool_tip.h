// A tool tip whose text its owner changes as the mouse moves over a chart or a list.
#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>

enum class TipDelay {
    Reshow = 1,  // before a tip shows that follows one that just went
    AutoPop = 2, // how long a tip stays
    Initial = 3, // before a tip shows
};

// It shows beside the pointer once a text has stood for the delay, and goes when the mouse leaves the owner or clicks,
// or by itself after a while.
class CMyToolTipCtrl : public QWidget {
public:
    explicit CMyToolTipCtrl(QWidget* owner);

    // The first line of a text of several then stands in a coloured band.
    void SetTitleMode(bool on) { m_titleMode = on; }
    // Gives the delay that it replaces; -1 ms for a kind that it does not know, which changes nothing.
    std::chrono::milliseconds SetDelay(TipDelay kind, std::chrono::milliseconds delay);
    std::chrono::milliseconds Delay(TipDelay kind) const;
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

    std::chrono::milliseconds* DelayOf(TipDelay kind);

    QString m_text;
    QTimer m_delay; // of showing
    QTimer m_pop;
    std::chrono::milliseconds m_initialDelay{500}, m_reshowDelay{100}, m_autoPopDelay{5000};
    bool m_followsATip = false; // the one before went for an empty text: the next comes after the reshow delay
    int m_maxWidth = 440;
    bool m_titleMode = false;
    bool m_active = true;
};
