// An option page that is put together from the keys of the settings table.
#pragma once

#include "terminal/core/settings/setting_table.h"
#include "terminal/workspace/option_pages.h"

class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QSpinBox;

// Each input has its key as objectName. A `caption` is for a key to which the table gives none.
class CSettingsPage : public OptionPage {
public:
    CSettingsPage(const QString& title, const QString& name);

    bool Validate() override;
    Write Take() override;

    // The rows that follow stand in this box. The page has two columns of boxes.
    enum Column { Left, Right };
    void BeginGroup(const QString& title, Column column);

    void AddChecks(std::initializer_list<const char*> keys);
    QCheckBox* AddCheck(const QString& key, const QString& caption = {});
    // `range` narrows the table's limits.
    QSpinBox* AddNumber(const QString& key, const QString& unit = {}, SettingLimits range = {0, 9'999'999},
                        const QString& caption = {});
    void AddChoice(const QString& key, const QString& caption, const QStringList& choices = {});
    void AddRate(const QString& key);

    // For rows of a page's own making. `store` runs on OK, and the keys are then saved.
    QFormLayout& Rows() const { return *m_rows; }
    void OnApply(const QStringList& keys, std::function<void()> store);
    // `problem` gives what to tell the user, or nothing.
    void OnValidate(std::function<QString()> problem) { m_checks.push_back(std::move(problem)); }

private:
    QHBoxLayout* m_columns;
    QFormLayout* m_rows = nullptr;
    QStringList m_keys;
    std::vector<std::function<void()>> m_stores;
    std::vector<std::function<QString()>> m_checks;
};
