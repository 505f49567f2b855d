// The lists of the certificate and account-map dialogs: a few rows of blue text under the trading colours' header.
#pragma once

#include <QTreeWidget>

class PlainList : public QTreeWidget {
public:
    PlainList(const QStringList& titles, QWidget* parent);

    QTreeWidgetItem* AddRow(const QStringList& cells);
    std::vector<QTreeWidgetItem*> Rows() const;
};
