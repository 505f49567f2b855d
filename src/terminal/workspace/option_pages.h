// The pages of the options sheet, and the table through which a feature adds one.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

// Edits a copy of its settings; its window title is the caption of its tab.
class OptionPage : public QWidget {
public:
    using QWidget::QWidget;

    // What writes a page's settings to its files: it holds values only, nothing of the page, as a write may wait for
    // its folder while the events run, which may take the sheet and its pages away.
    using Write = std::function<void()>;

    // On OK, first for every page. False, after telling the user why, keeps the sheet open on this page.
    virtual bool Validate() { return true; }
    // Then for every page: puts what it shows into effect, and gives what writes it (or nothing), which the sheet runs
    // once every page has been taken. A failed write tells the user why.
    virtual Write Take() = 0;
    // Both steps, for a page shown by itself.
    void Apply()
    {
        if (const Write write = Take())
            write();
    }
};

// The pages of "系统设置", in order.
inline std::vector<std::function<OptionPage*()>> g_optionPages;

// Takes the pages and runs them in a modal sheet. True on OK, also when the sheet was closed or deleted while the
// pages' settings were written.
bool RunOptionSheet(const QString& title, const std::vector<OptionPage*>& pages, int firstPage = 0);
// Runs "系统设置", open on the page of that objectName, and then has every view take the new settings.
bool RunSystemOptions(const QString& firstPageName = {});
