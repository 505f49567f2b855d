// The row of inputs above a query's list: period, code, batch number, bank, currency and shareholder.
#pragma once

#include "trading/query/query_traits.h"
#include "trading/session/requests/query_requests.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;

// A picker that shows the date as yyyy-MM-dd.
QDateEdit* MakeDatePicker(QDate date);

class CQueryInputs : public QWidget {
    Q_OBJECT

public:
    explicit CQueryInputs(const query_traits& traits);

    // From the current account's lists.
    void FillCombos();
    // Nothing, after telling the user, when an input is wrong.
    std::optional<trade_query> Read();
    bool LacksBank() const;

signals:
    // The user has chosen another currency, or completed a code.
    void Completed();

private:
    template <typename Input>
    Input* Add(const QString& label, const QString& name, Input* input);
    void AddIndexInputs();
    void AddTransferInputs();
    bool CheckPeriod(QDate start, QDate end);

    const query_traits m_traits;
    // Those that the page lacks are null.
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_batch = nullptr;
    QComboBox* m_bank = nullptr;
    QComboBox* m_currency = nullptr;
    QComboBox* m_holder = nullptr;
};
