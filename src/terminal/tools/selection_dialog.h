// The window of a selection tool: its run with the progress, counts and status that show it, and a close button
// that stops the run instead while one goes on. Enter does nothing; Escape is the close button.
#pragma once

#include "terminal/tools/scheme_files.h"
#include "terminal/tools/selection_run.h"

#include <QDialog>
#include <QRadioButton>

class QListWidget;
class QPushButton;
class QVBoxLayout;

QPushButton* MakeToolButton(const QString& text, const QString& name);

class CSelectionDlg : public QDialog {
public:
    bool IsRunning() const { return m_run.IsRunning(); }
    // "执行选股" into the condition stocks, "选股入板块" into a sector that the user chooses.
    void OnStartSelection() { RunSelection(BlockId::Condition()); }
    void OnSelectIntoBlock();
    void reject() override;

protected:
    CSelectionDlg(const QString& title, QWidget* parent);

    // The counts above the progress bar.
    QLayout* MakeCountsLayout();
    virtual void RunSelection(BlockId block) = 0;
    // The inputs that a run disables; those that `stayOff` names are enabled again only when it says.
    void SetRunLocked(std::vector<QWidget*> inputs, std::function<bool(QWidget*)> stayOff = {});
    // Also renames the close button.
    void DisableForRun();
    void EnableAfterRun();
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    CColorLabel* m_status;
    CColorProgressCtrl* m_progress;
    QLabel* m_stockCount;
    QLabel* m_selectedCount;
    QPushButton* m_close;
    SelectionRun m_run;
    // The parameter form, if the window has one: it gets UM_PARAMS_RESTORE when the window closes.
    QObject* m_paramForm = nullptr;

private:
    void EnableInputs(bool enable);

    std::vector<QWidget*> m_runLocked;
    std::function<bool(QWidget*)> m_stayOff;
};

// A selection whose list of conditions is saved as a scheme file of one kind and loaded again, and combined under
// AND or OR by two radios.
class CSchemeSelectionDlg : public CSelectionDlg {
public:
    // "引入方案": the file that the user chooses.
    void OnLoadConditions();
    // Reads the file of the user directory into the list. False when it cannot, and the list stays.
    virtual bool LoadConditions(const QString& fileName) = 0;
    // "保存方案".
    virtual void OnSaveConditions() = 0;

protected:
    CSchemeSelectionDlg(const QString& title, SchemeKind kind, QWidget* parent);

    // The buttons of the list; "引入方案", "保存方案", "选股入板块" and "执行选股" already do their work.
    struct scheme_buttons {
        QPushButton* add;
        QPushButton* remove;
        QPushButton* load;
        QPushButton* save;
        QPushButton* intoBlock;
        QPushButton* start;
    };
    scheme_buttons MakeSchemeButtons();

    // The list of conditions under its title, and the radios under the list.
    QVBoxLayout* MakeListColumn(const QString& title, int listWidth);
    CombineMode CheckedMode() const { return m_any->isChecked() ? kAnyCondition : kAllConditions; }
    // The radios choose only between several conditions.
    void EnableCombining(size_t conditionCount);
    // The records and the mode of the file that `parse` reads, shown with no row selected; false, leaving both as
    // they were, when it cannot be read.
    template <typename Record, typename Parse>
    bool ReadConditions(const QString& fileName, Parse parse, std::vector<Record>& records);
    // Under the name that the user gave, with the kind's extension; nothing without a name. The user is told why
    // it could not be written, after `problemTitle`.
    void SaveConditions(const QString& name, QByteArrayView bytes, const QString& problemTitle);
    virtual void ShowConditions(int selected) = 0;

    QListWidget* m_list;
    QRadioButton* m_all;
    QRadioButton* m_any;

private:
    SchemeKind m_kind;
};

template <typename Record, typename Parse>
bool CSchemeSelectionDlg::ReadConditions(const QString& fileName, Parse parse, std::vector<Record>& records)
{
    auto file = ReadSchemeFile(fileName, parse);
    if (!file)
        return false;
    records = std::move(file->records);
    (file->mode == kAnyCondition ? m_any : m_all)->setChecked(true);
    ShowConditions(-1);
    return true;
}
