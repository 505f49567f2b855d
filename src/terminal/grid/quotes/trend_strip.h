// The band above the quote list that offers the stock groups.
#pragma once

#include <QWidget>

class CSkinButton;
class CTabBar;

// The command of its first tab, which leads back from the groups.
constexpr int CMD_BACK_TO_QUOTES = 7100;

class CTrendStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 19;

    explicit CTrendStrip(QWidget* parent);

    // From g_stockGroups and the colour scheme.
    void Build();
    // Selects the group's tab, and shows the title of that sub-list. -1 for the quote list itself.
    void ShowGroup(int position, int item);
    QString Text() const { return m_text; }

signals:
    void Activated(int command);
    void CloseRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CTabBar* m_tabs;
    CSkinButton* m_close;
    QString m_text;
};
