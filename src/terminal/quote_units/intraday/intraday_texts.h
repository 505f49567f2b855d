// The words of an intraday chart: its title line, and the box that describes the minute under the crosshair.
#pragma once

#include "terminal/quote_units/intraday/intraday_chart.h"

#include <QColor>

struct ColoredText {
    QString text;
    QColor color;
    bool joined = false; // follows the one before without a gap
};

struct TitleOptions {
    bool inAnalysisView = false;
    bool live = true;
    bool wide = true;
    bool halfDay = false;
};
// The most important first: the chart shows as many as fit.
std::vector<ColoredText> IntradayTitle(const stock_code_record& stock, const IntradayChart& chart,
                                       TitleOptions options);

struct InfoRow {
    QString caption;
    ColoredText value;
};
std::vector<InfoRow> DescribeMinute(const stock_code_record& stock, const IntradayChart& chart, int x);
