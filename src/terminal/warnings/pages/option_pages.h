// The pages of the radar's and the server warnings' sheets, and the page of sounds. Nothing holds before OK.
#pragma once

#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/warnings/engine/signal_log.h"
#include "terminal/workspace/option_pages.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;

class COtherWarn2Page : public OptionPage {
public:
    explicit COtherWarn2Page(WarningKind kind);
    bool Validate() override;
    Write Take() override;

private:
    WarningKind m_kind;
    QButtonGroup* m_sound;
    QLineEdit* m_soundFile;
    QCheckBox* m_popUp;
};

// The radar's signals and their thresholds.
class COtherWarnPage : public OptionPage {
public:
    COtherWarnPage();
    bool Validate() override;
    Write Take() override;

private:
    QCheckBox* MakeSwitch(const char* caption, int32_t radar_options::*field);
    template <typename T>
    QWidget* MakeNumber(T radar_options::*field, double scale, double highest, const char* unit);

    COtherWarn2Page* m_alerts;
    std::vector<std::function<void()>> m_stores;
    std::vector<KeepingDoubleSpinBox*> m_numbers;
};

// Which securities the radar watches.
class CWarnInfoPage : public OptionPage {
public:
    CWarnInfoPage();
    Write Take() override;

private:
    void AddStocks(const StockList& stocks);

    QButtonGroup* m_range;
    QListWidget* m_list;
};

class CSrvWarnCheckPage : public OptionPage {
public:
    CSrvWarnCheckPage();
    Write Take() override;

private:
    QTreeWidget* m_list;
};

// "KDJ 低位金叉", as the lists of conditions show one.
QString ConditionTitle(const srv_warn_condition& condition);
