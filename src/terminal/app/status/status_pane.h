// A stretch of the status bar: a line of coloured words, in the scheme's colours.
#pragma once

#include "terminal/core/securities/records.h"

#include <QAbstractButton>

class Canvas;
class CellFont;

struct ColoredWord {
    QString text;
    QColor color;
};
using ColoredLine = std::vector<ColoredWord>;

const CellFont& StatusFont();
int StatusRowHeight();
int WidthOfLine(const ColoredLine& line);
// What passes `right` is cut short.
void PaintLine(Canvas& canvas, int left, int right, const ColoredLine& line);

// The caption, the price and its change in percent.
ColoredLine DescribeQuote(const QString& caption, const stock_code_record* record);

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
