// The choice of how the average row weighs the stocks.
#pragma once

#include <QDialog>

// On OK it stores the choice in the settings.
class CStatisticsSettingsDlg : public QDialog {
public:
    explicit CStatisticsSettingsDlg(QWidget* parent = nullptr);
};
