// The foot of the main frame: the ticker with the button that puts it away, and beneath it four indexes, the server's
// notice, the connection, the time.
#pragma once

#include <QStatusBar>
#include <QTimer>

#include <array>

class CStatusPane;
class CTicker;

class CMainStatusBar : public QStatusBar {
public:
    explicit CMainStatusBar(QWidget* parent);

    void ShowRows(bool ticker, bool status);
    // Everything, as it is now.
    void Refresh();
    // In the place of "脱机" while the terminal tries to get back; empty when it does not.
    void SetConnectingText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowIndexes();
    void ShowNotice();
    void ShowConnection();
    void ShowTime();

    QWidget* m_rows;
    QWidget* m_tickerRow;
    CTicker* m_ticker;
    QWidget* m_statusRow;
    std::array<CStatusPane*, 4> m_indexes;
    CStatusPane* m_notice;
    CStatusPane* m_connection;
    CStatusPane* m_time;
    QString m_connectingText;
    QTimer m_secondTimer;
};
