// The query of the server's signals of past days.
#pragma once

#include "platform/messages.h"
#include "terminal/warnings/engine/signal_log.h"
#include "terminal/workspace/request_owner.h"

#include <QDialog>
#include <QSet>

#include <map>

class QDateEdit;
class QTreeWidget;

class CRemoteWarnQueryDlg : public QDialog, public MessageReceiver {
public:
    explicit CRemoteWarnQueryDlg(QWidget* parent);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void Query();
    void RequestAfter(int number);
    void Finish();
    void FillList();
    void PickConditions();

    RequestOwner m_requests{this, SerialOwner::RemoteWarnDialog};
    QDateEdit* m_from;
    QDateEdit* m_to;
    QTreeWidget* m_list;
    std::pair<int, int> m_dates; // of the query under way
    // By time and number, so that no signal stands twice.
    std::map<std::pair<uint32_t, int>, remote_warn_record> m_results;
    int m_highestNumber = 0;
    QSet<int> m_hiddenConditions;
};
