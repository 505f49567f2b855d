// The colours and background that the trading pages and dialogs share.
#pragma once

#include <QColor>

class QWidget;

// From the edition's skin, or else the built-in one.
QColor TradeSkinColor(const QString& key, int index);

// Gives the widget and its children the text and edit colours of g_tradeColors.
void ApplyTradeColors(QWidget& widget);
// For a paintEvent.
void PaintTradeBackground(QWidget& widget);
