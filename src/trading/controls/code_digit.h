// The digits of the login's verification code. They are strokes and not text, and never lie twice in the same place.
#pragma once

#include <QPoint>
#include <QRect>

class QPainter;

// Each below its limit; both negated when x is less than y. Zero when either limit is.
QPoint RandomOffsetPair(int limitX, int limitY);

// With the painter's pen, in a cell of about 12 x 20 pixels or more. Anything but 0 to 9 draws nothing.
void DrawCodeDigit(QPainter& painter, const QRect& cell, int digit);
