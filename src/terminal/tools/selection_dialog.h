// The window of a selection tool: its run with the progress, counts and status that show it, and a close button
// that stops the run instead while one goes on. Enter does nothing; Escape is the close button.
#pragma once

#include "terminal/tools/scheme_files.h"
#include "terminal/tools/selection_run.h"

#include <QDialog>
#include <QRadioButton>

class QPushButton;

QPushButton* MakeToolButton(const QString& text, const QString& name);

// Takes the conditions and the mode of a scheme file; false, leaving both as they were, when it cannot be read.
template <typename Record, typename Parse>
bool ReadSchemeInto(const QString& fileName, Parse parse, std::vector<Record>& records, QRadioButton& all,
                    QRadioButton& any)
{
    auto file = ReadSchemeFile(fileName, parse);
    if (!file)
        return false;
    records = std::move(file->records);
    (file->mode == kAnyCondition ? any : all).setChecked(true);
    return true;
}

// The mode that the two radios show.
inline CombineMode CheckedMode(const QRadioButton& any)
{
    return any.isChecked() ? kAnyCondition : kAllConditions;
}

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
    // The buttons of a condition list; "选股入板块" and "执行选股" already run the selection.
    struct scheme_buttons {
        QPushButton* add;
        QPushButton* remove;
        QPushButton* load;
        QPushButton* save;
        QPushButton* intoBlock;
        QPushButton* start;
    };
    scheme_buttons MakeSchemeButtons();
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

private:
    void EnableInputs(bool enable);

    std::vector<QWidget*> m_runLocked;
    std::function<bool(QWidget*)> m_stayOff;
};
