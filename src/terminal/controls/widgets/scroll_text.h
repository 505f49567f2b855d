// Lines and pictures that rise slowly over black, for the about box.
#pragma once

#include <QBasicTimer>
#include <QWidget>

#include <vector>

struct ScrollLine {
    enum Style { Plain, Note, Heading, Title, Picture };

    QString text; // of a picture, its resource path
    Style style = Plain;
};

// What the about box shows.
std::vector<ScrollLine> AboutLines();

// It runs while it is visible, and starts over after the last line.
class CScrollTextDlg : public QWidget {
public:
    explicit CScrollTextDlg(std::vector<ScrollLine> lines = AboutLines(), QWidget* parent = nullptr);

    void ScrollBy(int pixels);
    QSize sizeHint() const override { return {320, 160}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ScrollLine> m_lines;
    std::vector<QSize> m_sizes; // a text has a height only
    int m_totalHeight = 0;
    int m_scrolled = 0;
    QBasicTimer m_timer;
};
