#include "terminal/warnings/list_widgets.h"

#include <QHeaderView>

QTreeWidget* MakeWarningList(const QStringList& headers, int wide)
{
    auto* list = new QTreeWidget;
    list->setObjectName("list");
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(wide, QHeaderView::Stretch);
    return list;
}

QTreeWidgetItem* AddRow(QTreeWidget& list, const QIcon& icon, const QStringList& texts, int value)
{
    auto* row = new QTreeWidgetItem(&list, texts);
    row->setIcon(0, icon);
    row->setData(0, Qt::UserRole, value);
    return row;
}

int RowValue(const QTreeWidgetItem& row)
{
    return row.data(0, Qt::UserRole).toInt();
}

void SetTicked(QTreeWidgetItem& row, bool ticked)
{
    row.setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

bool IsTicked(const QTreeWidgetItem& row)
{
    return row.checkState(0) == Qt::Checked;
}

QIcon SignalIcon(const char* name)
{
    return QIcon(QString(":/terminal/signals/%1.svg").arg(name));
}

QIcon ToneIcon(SignalTone tone)
{
    return SignalIcon(tone == SignalTone::Rising ? "rising" : tone == SignalTone::Falling ? "falling" : "neutral");
}

QIcon HintIcon(TradeHint hint)
{
    return SignalIcon(hint == TradeHint::Buy ? "buy" : hint == TradeHint::Sell ? "sell" : "hit");
}
