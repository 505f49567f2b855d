// "盘后数据下载": which data to fetch, for which securities and days.
#pragma once

#include "terminal/transfer/data_download.h"

#include <QDialog>

class CColorProgressCtrl;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class StockChooser;

class CDataDownloadDlg : public QDialog {
public:
    // Closing: it fetches the missing day bars at once, and closes when that has ended well or was cancelled.
    enum class Mode { Ordinary, Closing };

    CDataDownloadDlg(Mode mode, QWidget* parent);
    void reject() override;

private:
    struct Tab {
        QCheckBox* item = nullptr;
        StockChooser* stocks = nullptr;
        // Of the two tabs of bars.
        QDateEdit* first = nullptr;
        QDateEdit* last = nullptr;
        QCheckBox* allStocks = nullptr;
    };

    Tab AddTab(const QString& title, const QString& name, const QString& caption, std::optional<int> firstDate = {});
    void OnItemsChanged();
    void OnAllStocksClicked(bool ticked);
    std::optional<DownloadPlan> MakePlan();
    void OnStartButton();
    void Run(DownloadPlan plan);

    Mode m_mode;
    QTabWidget* m_tabs;
    QCheckBox* m_exday;
    Tab m_day;
    Tab m_min5;
    Tab m_intraday;
    Tab m_texts;
    QLabel* m_status;
    CColorProgressCtrl* m_progress;
    QPushButton* m_start;
    QPushButton* m_close;
    CDataDownload* m_running = nullptr;
};
