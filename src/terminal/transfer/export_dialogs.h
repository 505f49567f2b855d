// "数据导出": the choice of a file for what a window shows, and the export of many securities' day bars.
#pragma once

#include "terminal/transfer/bar_export.h"
#include "terminal/workspace/list_window.h"

#include <QDialog>

class CColorProgressCtrl;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabBar;
class StockChooser;

// It only chooses; the caller writes the file.
class CDataExportDlg : public QDialog {
public:
    // A report can export more than its screen; some windows are only a picture.
    enum class Subject { Picture, Unit, Report };

    // Runs the dialog, and the advanced export if the user turns to that.
    static std::optional<ExportRequest> Ask(const QString& fileTitle, Subject subject, QWidget* parent);

    void accept() override;

private:
    CDataExportDlg(const QString& fileTitle, Subject subject, QWidget* parent);
    void Browse();

    QTabBar* m_formats;
    QLineEdit* m_fileName;
    QRadioButton* m_allData;
};

// Exports the window: as text through its first unit that has some, or as a picture.
void ExportWindow(QWidget& window, const QString& fileTitle);

class CAdvancedExportDlg : public QDialog {
public:
    explicit CAdvancedExportDlg(QWidget* parent);

    StockChooser& Stocks() const { return *m_stocks; }
    void accept() override;
    void reject() override;

private:
    BarExportOptions Options() const;
    int ExportAll(const BarExportOptions& options);

    StockChooser* m_stocks;
    QLineEdit* m_directory;
    QLineEdit* m_fileNameRule;
    QComboBox* m_separator;
    QComboBox* m_dateFormat;
    QCheckBox* m_adjusted;
    QCheckBox* m_makeTitle;
    CColorProgressCtrl* m_progress;
    QAbstractButton* m_start;
    bool m_running = false;
};
