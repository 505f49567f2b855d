#include "terminal/kline/chart/text_export.h"

#include "platform/format.h"
#include "terminal/kline/series/periods.h"

namespace {

QString Heading(const KLineChart& chart)
{
    QString text = Format("%10s\t%8s\t%8s\t%8s\t%8s\t%15s\t", "时间", "开盘", "最高", "最低", "收盘", "成交量");
    for (const auto& item : chart.panes.Items())
        if (item->key.kind == ItemKind::Indicator)
            for (const FormulaLine& line : item->formula->lines)
                text += Format("%5s.%-6s\t", item->formula->name, line.name);
    return text;
}

QString Fields(const kline_item& item, int index)
{
    if (item.key.kind == ItemKind::Price) {
        const kline_bar& bar = (*item.bars)[index];
        return IsEmptyBar(bar)
                   ? Format("%8s\t%8s\t%8s\t%8s\t%15s\t", "", "", "", "", "")
                   : Format("%8.3f\t%8.3f\t%8.3f\t%8.3f\t%15u\t", bar.open, bar.high, bar.low, bar.close, bar.volume);
    }
    QString text;
    for (int line = 0; item.key.kind == ItemKind::Indicator && line < std::ssize(item.formula->lines); ++line) {
        const float value = item.Value(line, index);
        text += HasCalcValue(value) ? Format("%11.3f\t", value) : Format("%11s\t", " ");
    }
    return text;
}

} // namespace

QByteArray FormatChartText(const KLineChart& chart)
{
    const BarSeries& series = chart.series;
    const QString name = series.Record() ? series.Record()->Name() : QString();
    // The doubled CR after the title and the heading belongs to the format.
    QString text =
        Format("                  %s (%s)\r\n", name, series.Security().code) + "\r\r\n" + Heading(chart) + "\r\r\n";
    for (int index = 0; index < series.Count(); ++index) {
        const kline_bar& bar = series.Bars()[index];
        text += IsMinutePeriod(series.Period()) ? MinuteTime(bar).Text(" %02d/%02d-%02d:%02d\t")
                                                : ' ' + FormatSlashedDate(bar.date) + '\t';
        for (const auto& item : chart.panes.Items())
            text += Fields(*item, index);
        text += "\r\n";
    }
    return ToGbk(text);
}
