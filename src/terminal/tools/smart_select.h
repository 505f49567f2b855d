// "智能选股": the securities of the last pattern scan that show each K-line pattern or meet each fundamental or
// technical condition, with their prices, to open in the analysis view or keep as a sector.
#pragma once

#include "terminal/tools/pattern_scan.h"

#include <QDialog>

#include <memory>

class CColorLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTimer;
class QTreeWidget;

// In the installation directory: the notes of the entries, each after a line "?KEY".
constexpr char kSmartNotesFile[] = "cleinfo.dat";
// The note under the key; empty when there is none.
QString FindSmartNote(const QString& text, const QString& key);
// "XG0004" for a pattern, "JB0000" for fundamental condition 201, "JS0000" for technical condition 301.
QString SmartNoteKey(int id);

class CSmartSelectDlg : public QDialog {
public:
    // Holds the engine, and g_patternEngine with it, for as long as it is open.
    explicit CSmartSelectDlg(std::unique_ptr<CPatternEngine> engine, QWidget* parent = nullptr);
    ~CSmartSelectDlg() override;

    const StockList& Results() const { return m_results; }

    // Keeps the window's place for the next opening.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const std::vector<pattern_entry>& Table() const;
    StockList StocksOf(const pattern_entry& entry) const;
    void FillConditionList();
    void ShowEntry();
    void FillResults();
    void RefreshQuotes();
    void OnNoteMode();
    void OnAnalyse();
    void OnSaveAsBlock();
    QStringList Columns(StockIndex stock) const;

    std::unique_ptr<CPatternEngine> m_engine;
    QTabBar* m_tabs;
    QListWidget* m_conditions;
    QTreeWidget* m_resultList;
    QPlainTextEdit* m_note;
    CColorLabel* m_count;
    QPushButton* m_noteButton;
    QPushButton* m_analyse;
    QPushButton* m_save;
    QTimer* m_refresh;
    bool m_noteMode = false;
    StockList m_results;
};
