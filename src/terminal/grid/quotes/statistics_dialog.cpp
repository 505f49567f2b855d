#include "terminal/grid/quotes/statistics_dialog.h"

#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/settings/user_settings.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

CStatisticsSettingsDlg::CStatisticsSettingsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("统计参数设置");
    auto* box = new QGroupBox("平均值权重设定");
    auto* rows = new QVBoxLayout(box);
    auto* weightings = new QButtonGroup(this);
    for (int weighting = 0; const char* text : {"相等权重(算术平均)", "流通股本", "总股本"}) {
        auto* button = new QRadioButton(text);
        button->setChecked(weighting == 0 || weighting == g_settings.gridHzType);
        rows->addWidget(button);
        weightings->addButton(button, weighting++);
    }
    connect(this, &QDialog::accepted, [weightings] { g_settings.gridHzType = int16_t(weightings->checkedId()); });

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(box);
    layout->addWidget(MakeOkCancel(this));
}
