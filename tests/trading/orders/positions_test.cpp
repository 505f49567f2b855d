#include "trading/orders/positions.h"
#include "trading/session/environment.h"
#include "trading/session/trade_session.h"

#include <gmock/gmock.h>

namespace {

using F = FieldId;

// The first shareholder holds the code in two rows, under two seats.
CStoredAnswers Positions()
{
    struct held {
        const char* code;
        const char* holder;
        int available;
        const char* seat;
    };
    CWtCommon page;
    page.SetTotalReturn(4);
    for (const auto& [code, holder, available, seat] : {held{"000001", "A1", 50, "S0"},
                                                        {"600000", "A1", 0, "S0"},
                                                        {"600000", "A1", 100, "S1"},
                                                        {"600000", "A2", 500, "S3"},
                                                        {"600000", "A1", 200, "S2"}})
        page.AddLine(WtLine()
                         .SetItemValue(F::Code, code)
                         .SetItemValue(F::HolderCode, holder)
                         .SetItemValue(F::AvailableQuantity, available)
                         .SetItemValue(F::FundAccount, "F1")
                         .SetItemValue(F::Seat, seat));
    CStoredAnswers positions(StructId::Positions);
    positions.Append(page);
    return positions;
}

// The edition that sells each position by itself offers only the shareholder's first row of the code that has shares,
// and names that row's fund account and seat; the others sum the rows.
TEST(MaxSellable, IsTheFirstRowInTheEditionThatSellsEachPositionByItself)
{
    struct Case {
        Edition edition;
        int64_t quantity;
        QString fundAccount;
        QString seat;
    };
    const Edition before = g_edition;
    CurrentSession().positions = Positions();
    for (const auto& [edition, quantity, fundAccount, seat] :
         {Case{Edition::Yotr, 300, "", "S1"}, {Edition::Wemb, 100, "F1", "S1"}}) {
        g_edition = edition;
        const sellable_holding holding = ComputeMaxSellable("600000", "A1");
        EXPECT_EQ(holding.quantity, quantity) << int(edition);
        EXPECT_EQ(holding.fundAccount, fundAccount) << int(edition);
        EXPECT_EQ(holding.seat, seat) << int(edition);
    }
    g_edition = before;
    CurrentSession().positions = CStoredAnswers(StructId::Positions);
}

} // namespace
