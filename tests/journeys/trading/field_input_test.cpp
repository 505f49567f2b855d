#include "journeys/trading/order_journey.h"
#include "support/ui.h"

// Codes, prices and quantities are typed as they are, whatever state the input method is in.
TEST_F(OrderJourney, TheBuyPagesFieldsTakeNoComposition)
{
    Start();
    Open(PageId::Buy, "600000");
    for (const char* field : {"code", "price", "quantity"})
        EXPECT_FALSE(TakesComposition(Get(field))) << field;
}
