// The futures contracts that the account may trade, fetched page by page for the contract combo of the futures order
// pages and for the order page's list.
#pragma once

#include "trading/pages/paged_query.h"

class CQueryListCtrl;
class QComboBox;

class CFuturesContracts {
public:
    // Drops what was stored. False when nothing was sent.
    bool Fetch(uint16_t tag);
    // True when the fetch has ended, well or not; what came before a failure stays.
    bool OnAnswer(const trade_answer& answer);
    // At UM_REQUEST_ENDED: the fetch stops.
    void OnRequestEnded() { m_query.OnRequestEnded(); }
    bool IsLoading() const { return m_query.IsLoading(); }
    const CStoredAnswers& Answers() const { return m_query.Answers(); }

    // The code of every stored row that has one, in their order; the typed text stays.
    void FillCombo(QComboBox& combo) const;
    // The dictionary's visible fields; a row's key is its RowIndex.
    void FillList(CQueryListCtrl& list) const;

private:
    CPagedQuery m_query;
};

// The trading codes of a futures account: "seat code type" for each of its shareholder entries, whose index is the
// item's data. The first is selected.
void FillTradingCodeCombo(QComboBox& combo);
