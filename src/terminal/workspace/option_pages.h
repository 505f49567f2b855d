// The pages of the options sheet, and the table through which a feature adds one.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

// Edits a copy of its settings; its window title is the caption of its tab.
class OptionPage : public QWidget {
public:
    using QWidget::QWidget;

    // On OK, first for every page. False, after telling the user why, keeps the sheet open on this page.
    virtual bool Validate() { return true; }
    // Then for every page: stores the settings and makes them take effect.
    virtual void Apply() = 0;
};

// The pages of "系统设置", in order.
inline std::vector<std::function<OptionPage*()>> g_optionPages;

// Takes the pages and runs them in a modal sheet. True on OK.
bool RunOptionSheet(const QString& title, const std::vector<OptionPage*>& pages, int firstPage = 0);
// Runs "系统设置", open on the page of that objectName, and then has every view take the new settings.
bool RunSystemOptions(const QString& firstPageName = {});
