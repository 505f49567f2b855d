// A stretch of the status bar: a line of coloured words, in the scheme's colours.
#pragma once

#include "terminal/core/securities/records.h"

#include <QAbstractButton>

class Canvas;
class CellFont;

struct ColoredWord {
    QString text;
    QColor color;
    QString compact = {}; // the figure without its decoration, for a narrow pane; empty when there is none
};
using ColoredLine = std::vector<ColoredWord>;

const CellFont& StatusFont();
int StatusRowHeight();
int WidthOfLine(const ColoredLine& line);
// The words that fit whole in `width`: the last ones take their compact forms first, then go, so that no figure is
// cut to an ellipsis.
ColoredLine FitLine(const ColoredLine& line, int width);
// What passes `right` is left out, as FitLine has it.
void PaintLine(Canvas& canvas, int left, int right, const ColoredLine& line);

// The caption, the price and its change in percent.
ColoredLine DescribeQuote(const QString& caption, const stock_code_record* record);
// An amount of yuan in 万 or 亿, whose compact form has no decimals.
ColoredWord AmountWord(float amount);

// Its text() is the whole line.
class CStatusPane : public QAbstractButton {
public:
    explicit CStatusPane(const QString& name);

    void SetLine(ColoredLine line);
    QSize sizeHint() const override { return {m_width, StatusRowHeight()}; }
    QSize minimumSizeHint() const override { return {}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColoredLine m_line;
    int m_width = 0;
};
