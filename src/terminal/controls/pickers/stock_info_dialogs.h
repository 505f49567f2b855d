// Two lists about one security: those related to it, and what analysts think of it.
#pragma once

#include "terminal/core/securities/records.h"

#include <QDialog>

struct stock_relation_record;
class QTreeWidget;

// kNoStock when the table does not have it. A code of four characters is one of Hong Kong.
StockIndex FindRelatedStock(const stock_relation_record& relation);

// OK shows the selected security.
class CRelatedInstrumentsDlg : public QDialog {
public:
    explicit CRelatedInstrumentsDlg(const stock_code_record* record, QWidget* parent = nullptr);

    void accept() override;

private:
    QTreeWidget* m_list;
};

// The newest first.
class CRatingsDlg : public QDialog {
public:
    explicit CRatingsDlg(const stock_code_record& record, QWidget* parent = nullptr);
};
