// "分时区间统计": fetches every tick of a range, newest first, and shows its figures as they come.
#pragma once

#include "terminal/quote_units/statistics/range_statistics.h"
#include "terminal/workspace/request_owner.h"

#include "platform/messages.h"

#include <QDialog>

class CPieChartCtrl;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class VolumeProfile;

class CRangeStatDlg : public QDialog, public MessageReceiver {
public:
    CRangeStatDlg(SecurityId security, TickRange range, QWidget* parent);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    void done(int result) override;

    bool IsComplete() const { return m_day > m_range.start.daysBack; }
    const RangeStatistics& Statistics() const { return m_statistics; }

private:
    const stock_code_record* Record() const;
    // Of the day being fetched; 0 for today.
    int RequestDate() const;
    void FetchNext();
    void OnPage();

    QLayout* MakeHeader();
    QWidget* MakeFiguresPage();
    QLineEdit* MakeField(const char* caption);
    void ApplyThreshold();
    void ShowStatistics();
    void ShowFigures(const stock_code_record& stock);
    void ShowPie(bool isIndex);
    void ShowBigOrders(const stock_code_record& stock);
    void ShowProfile(const stock_code_record& stock);
    void SortBigOrders(int column);

    SecurityId m_security;
    TickRange m_range;
    RequestOwner m_requests{this, SerialOwner::RangeStatDialog};
    int m_day; // being fetched, in days back
    TicksByDay m_ticks;
    RangeStatistics m_statistics;

    std::map<QString, QLineEdit*> m_fields; // by caption, which is also the objectName
    QLineEdit* m_threshold = nullptr;
    QTabWidget* m_tabs = nullptr;
    CPieChartCtrl* m_pie = nullptr;
    QTreeWidget* m_bigOrders = nullptr;
    VolumeProfile* m_profile = nullptr;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
