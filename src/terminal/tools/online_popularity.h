// "在线人气": the attention that the quote server counts from all its clients, in four ranked lists, with the
// server's name and how many are online.
#pragma once

#include "platform/messages.h"
#include "terminal/quote_session/protocol/quote_answers.h"
#include "terminal/workspace/request_owner.h"

#include <QDialog>

class CColorLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;

enum class PopularityTab { WatchedNow, WatchedLong, NeglectedNow, NeglectedLong, Explanation };

// What the status label says once an answer is in: the time of the count, or that there was too little to count.
QString PopularityStatusText(const online_popularity& popularity);
QString PopularityInfoText(const online_popularity& popularity);
// The ranked list behind a tab; empty for the explanation.
const std::vector<popularity_entry>& PopularityList(const online_popularity& popularity, PopularityTab tab);
// Each value's percentage of the list's total, which counts as 1 below 1.
std::vector<double> PopularityShares(const std::vector<popularity_entry>& list);

class COnlinePopularityDlg : public QDialog, public MessageReceiver {
public:
    // Asks the quote server at once.
    explicit COnlinePopularityDlg(QWidget* parent = nullptr);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void Request();
    void ShowAnswer(const online_popularity& popularity);
    void ShowTab();
    void OnAnalyse();
    void OnSaveAsBlock();
    PopularityTab CurrentTab() const;

    RequestOwner m_requests{this, SerialOwner::PopularityDialog};
    online_popularity m_popularity;
    bool m_answered = false;
    bool m_asking = false; // a question is out on the present line
    QTabBar* m_tabs;
    QTreeWidget* m_list;
    QPlainTextEdit* m_explanation;
    CColorLabel* m_info;
    CColorLabel* m_status;
    QPushButton* m_analyse;
    QPushButton* m_save;
};
