#include "trading/special/futures_contracts.h"

#include "platform/format.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/pages/list_columns.h"
#include "trading/session/requests/query_requests.h"
#include "trading/session/rules/account_type.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QLineEdit>

bool CFuturesContracts::Fetch(uint16_t tag)
{
    return m_query.Start(StructId::FuturesContracts,
                         [tag](int position) { return SendFuturesQuery(StructId::FuturesContracts, position, tag); });
}

bool CFuturesContracts::OnAnswer(const trade_answer& answer)
{
    return m_query.IsLoading() && m_query.OnAnswer(answer).has_value();
}

void CFuturesContracts::FillCombo(QComboBox& combo) const
{
    const QString typed = combo.currentText();
    const QSignalBlocker quiet(combo);
    combo.clear();
    for (const CStoredAnswers::Row& row : Answers().Rows())
        if (const QString code = row.line.GetItemValueFromID(FieldId::Code); !code.isEmpty())
            combo.addItem(code);
    combo.setCurrentIndex(-1);
    combo.setEditText(typed);
}

void CFuturesContracts::FillList(CQueryListCtrl& list) const
{
    const query_columns columns = BuildColumns(StructId::FuturesContracts);
    std::vector<list_row> rows;
    for (const CStoredAnswers::Row& row : Answers().Rows())
        rows.push_back({.cells = CellsOf(row.line, columns), .color = Qt::blue, .key = row.index});
    list.SetColumns(ListColumnsOf(columns));
    list.SetRows(std::move(rows));
}

void FillTradingCodeCombo(QComboBox& combo)
{
    const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    combo.clear();
    int futures = -1;
    for (int index = 0; index < std::ssize(entries); ++index) {
        const holder_entry& entry = entries[index];
        combo.addItem(Format("%s %s %d", entry.seat, entry.code, int(entry.type)), index);
        if (futures < 0 && !IsShareholderType(entry.type))
            futures = index;
    }
    // An account that also trades shares lists their shareholders first.
    combo.setCurrentIndex(futures >= 0 ? futures : combo.count() > 0 ? 0 : -1);
}
