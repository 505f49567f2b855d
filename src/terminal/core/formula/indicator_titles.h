// The calculator's indicators as menus and the keyboard spirit name them.
#pragma once

#include <QStringList>

#include <functional>
#include <vector>

struct IndicatorTitle {
    QString name;
    QString description;
};

// Gives the indicators in the calculator's order. Set once there is a calculator.
inline std::function<std::vector<IndicatorTitle>()> g_listIndicators = [] { return std::vector<IndicatorTitle>(); };

// Name and description of each of the user's often-used indicators; "未知指标" for one that the calculator lacks.
QStringList DescribeOftenUsedIndicators();
