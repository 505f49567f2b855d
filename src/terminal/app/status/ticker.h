// The own stocks, running from right to left. It stands still under the mouse, and a click shows that stock.
#pragma once

#include "terminal/app/status/status_pane.h"

#include <QBasicTimer>

class CTicker : public QWidget {
public:
    CTicker();

    // Takes the list and the quotes as they are now.
    void Refresh();
    StockIndex StockAt(int x) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Entry {
        StockIndex stock;
        ColoredLine line;
        int left; // within one round
        int right;
    };

    int LeftOf(const Entry& entry) const;
    int RoundLength() const;

    std::vector<Entry> m_entries;
    int m_scrolled = 0;
    QBasicTimer m_timer;
};
