#include "terminal/quote_units/panels/panel_unit.h"

#include "terminal/core/common/market_state.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/quote_session/protocol/server_notices.h"
#include "terminal/quote_units/lists/list_unit.h"
#include "terminal/quote_units/panels/panel_sheet.h"
#include "terminal/units/unit_table.h"

namespace {

enum RequestKind { kQuote = 0, kDsQuote = 2 };

} // namespace

void CPanelUnit::RequestData()
{
    OnQuote();
    if (!Record() || !g_isOnline)
        return;
    StampRequest(IsDsStock() ? kDsQuote : kQuote);
    if (IsDsStock())
        g_quoteProtocol->RequestExtQuote(Record());
    else
        g_quoteProtocol->RequestQuote(Record());
}

void CPanelUnit::OnAnswer(int kind)
{
    if (kind == kDsQuote)
        g_quoteProtocol->ReadExtQuote();
    else if (kind == kQuote)
        g_quoteProtocol->ReadQuote(Record());
    OnQuote();
}

void CPanelUnit::Draw(Canvas& canvas)
{
    if (!Record())
        return;
    DrawSidePanelEdges(canvas, rect(), Table().HostKind());
    canvas.DrawLine(0, height() - 1, width(), height() - 1);
    canvas.SelectFont(KitFont::Message);
    if (height() >= kLowestPanel)
        DrawPanel(canvas);
}

bool CPanelUnit::HasBrokerSeats() const
{
    return IsDsStock() && Record()->category == MarketCategory::HongKong && g_dsServerText == "moravel";
}
