// Distances, clipping and caption boxes that the charts share.
#pragma once

#include "terminal/controls/draw/canvas.h"

#include <QLine>

#include <optional>

// From the endless line through the two points; from that point when they coincide.
double GetPointLineDistance(QPoint point, QPoint first, QPoint second);

// The part of the segment that lies within the rectangle's pixels.
std::optional<QLine> ClipLine(const QLine& line, const QRect& clip);
void DrawClippedLine(Canvas& canvas, const QLine& line, const QRect& clip, const Pen& pen);

// Chart text on the highlight background, framed in the selected pen.
void DrawTextBox(Canvas& canvas, const QRect& box, const QString& text);
