// The lists and buttons that the warning windows have in common.
#pragma once

#include "terminal/warnings/engine/signal_log.h"

#include <QIcon>
#include <QPushButton>
#include <QTreeWidget>

// Named "list". The column `wide` takes the room that the others leave.
QTreeWidget* MakeWarningList(const QStringList& headers, int wide);
// A row holds one number, such as a position in a table.
QTreeWidgetItem* AddRow(QTreeWidget& list, const QIcon& icon, const QStringList& texts, int value);
int RowValue(const QTreeWidgetItem& row);
void SetTicked(QTreeWidgetItem& row, bool ticked);
bool IsTicked(const QTreeWidgetItem& row);

QIcon SignalIcon(const char* name);
QIcon ToneIcon(SignalTone tone);
QIcon HintIcon(TradeHint hint);

QPushButton* MakeButton(const QString& text, auto* context, const auto& action)
{
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, context, action);
    return button;
}
