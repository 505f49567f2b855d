// "插件选股": lets a selection plug-in decide, security by security, which securities of a range to select, with up
// to four parameters of its own, a period and all local data or a range of dates.
#pragma once

#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/tools/plugin_host.h"
#include "terminal/tools/selection_dialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTreeWidget;

class CPluginSelectDlg : public CSelectionDlg {
public:
    explicit CPluginSelectDlg(QWidget* parent = nullptr);

    const std::vector<PluginDescription>& Plugins() const { return m_plugins; }

    void OnRefreshList();
    void OnPluginNote();

private:
    void BuildLayout();
    void ShowParams();
    void OnPeriodChanged();
    void OnDataMode();
    void RunSelection(BlockId block) override;
    int PeriodSlot() const;
    const PluginDescription* Selected() const;

    QTreeWidget* m_list;
    std::array<QLabel*, kPluginMaxParams> m_paramLabels;
    std::array<KeepingSpinBox*, kPluginMaxParams> m_paramSpins;
    CRangeBox* m_range;
    QRadioButton* m_allData;
    QRadioButton* m_dateRange;
    QDateEdit* m_start;
    QDateEdit* m_end;
    QCheckBox* m_adjust;
    QComboBox* m_period;

    std::vector<PluginDescription> m_plugins;
};
