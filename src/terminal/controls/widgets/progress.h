// The progress bar, and the window that shows one during a long calculation.
#pragma once

#include <QDialog>
#include <QProgressBar>

#include <chrono>

class QLabel;

// A gradient that grows with the position. At either end of its range the bar is blank, so it rests blank after a run.
class CColorProgressCtrl : public QProgressBar {
public:
    explicit CColorProgressCtrl(QWidget* parent = nullptr);

    // Also goes back to the start.
    void SetRange(int lower, int upper);
    // Kept within the range.
    void SetPos(int position);
    // Returns the previous step.
    int SetStep(int step) { return std::exchange(m_step, step); }
    void StepIt();
    int Percent() const { return Share(100); }

    QSize sizeHint() const override { return {160, 16}; }
    QSize minimumSizeHint() const override { return {40, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int Share(int whole) const;
    int ShareAt(int position, int whole) const;
    int FillWidth() const;
    int FillOf(int position) const; // in pixels

    int m_step = 10;
    // QProgressBar's value follows the position where the fill moves by a pixel and at either end, for its signal and
    // a screen reader: each change of it asks the style for its measures, which would cost more than the step.
    int m_position = 0;
    int m_drawnFill = 0;                   // in pixels
    std::chrono::milliseconds m_drawnAt{}; // Clock::Ticks()
};

constexpr char kProgressTitle[] = "计算进度";

// Lives on the stack of the calculation, which steps it and asks it whether to stop.
class CProgressWnd : public QDialog {
public:
    // Shows only once the work has lasted a moment, at a step or a pump: a short one would only flash it. Without a
    // parent it belongs to the active window.
    explicit CProgressWnd(QWidget* parent, const QString& title = kProgressTitle);

    // Blocks the other windows for as long as this one shows. Until then what the user does waits its turn.
    void GoModal();
    void SetRange(int lower, int upper, int step = 1);
    int SetStep(int step) { return m_bar->SetStep(step); }
    void SetPos(int position);
    // Lets events through.
    void StepIt();
    void SetText(const QString& text);

    // Lets events through; true once the user has cancelled. Escape counts only while the last call allowed it.
    bool PumpMessages(bool allowEscape = true);
    bool Cancelled() const { return m_cancelled; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowPercent();
    bool IsFull() const;
    void ShowIfDue();
    void ShowWhole();
    void LetEventsThrough();

    QString m_title;
    QLabel* m_text;
    CColorProgressCtrl* m_bar;
    std::chrono::milliseconds m_showAt;
    bool m_allowEscape = true;
    bool m_cancelled = false;
    bool m_paintedOnScreen = false;
};
