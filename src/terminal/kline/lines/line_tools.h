// The geometry of each drawing tool.
#pragma once

#include "terminal/kline/lines/line_figure.h"
#include "terminal/kline/lines/line_plane.h"

// Empty when the line has no place on the held bars. While a line is `beingDrawn` it shows some aids.
LineFigure BuildFigure(const drawn_line& line, const LinePlane& plane, bool beingDrawn = false);

// The tool needs no drag: one point makes its figure.
bool IsOnePointTool(DrawTool tool);

// Fills the fields of the record that follow from its anchors, as line.dat holds them too.
void StoreDerivedFields(drawn_line& line, const LinePlane& plane);
