// A docking bar with several pages, one of which shows, and a row of tabs along its bottom.
#pragma once

#include "platform/messages.h"
#include "terminal/controls/bars/control_bar.h"

#include <QTabBar>

#include <vector>

class QStackedWidget;

// Tabs of equal width.
class CBarTabHeader : public QTabBar {
public:
    static constexpr int kMaxTabs = 20;

    explicit CBarTabHeader(QWidget* parent = nullptr);

    // False when there is no room for another.
    bool AddTab(const QString& title);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// A page that is a MessageReceiver gets UM_PAGE_SELECTED, the three UM_ASSIST_ messages of the navigation buttons,
// and the assist and order messages that are sent to the bar.
class CPagedControlBar : public CMyControlBar, public MessageReceiver {
    Q_OBJECT
public:
    CPagedControlBar(QMainWindow* frame, const QString& title, QSize dockedSize,
                     Buttons buttons = Buttons::HideAndFloat);

    // Takes the page. The back, forward and home buttons work while a navigable one shows.
    void AddPage(const QString& title, QWidget* page, bool navigable = false);
    // Nothing happens for the current page, nor for one that does not exist.
    void SelectPage(int index);
    int GetSelectedTab() const;
    QWidget* GetPage(int index) const;
    int GetPageCount() const;
    void ShowHeader(bool show) { m_header->setVisible(show); }

    void Run(Command command) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

signals:
    void PageSelected(int index);

private:
    void EnableNavigation();

    QStackedWidget* m_pages;
    CBarTabHeader* m_header;
    std::vector<bool> m_navigable;
};
