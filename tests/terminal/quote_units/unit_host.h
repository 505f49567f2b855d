// A bare window of units on the practice servers.
#pragma once

#include "platform/clock.h"
#include "support/prompt_script.h"
#include "support/terminal/online.h"
#include "support/ui.h"
#include "terminal/core/common/market_state.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/quote_units/commands.h"
#include "terminal/units/unit_view.h"
#include "terminal/workspace/view_registry.h"

class UnitHost : public CUnitView {
public:
    UnitHost() : CUnitView(UnitHostKind::Combination, SerialOwner::ComView) {}

private:
    void LayoutUnits() override {}
};

class QuoteUnitTest : public OnlineTest {
protected:
    QuoteUnitTest()
    {
        RegisterQuoteUnitCommands(g_commands);
        m_host.resize(1200, 660);
        ShowAndActivate(m_host);
    }

    // Loaded. Of today unless a date is given.
    template <typename Unit>
    Unit& Open(UnitType type, int style, StockIndex stock, const QRect& place = {0, 0, 1200, 660}, int date = 0,
               int slot = 0)
    {
        CUnit& unit = *m_host.Units().CreateUnit(slot, type, style);
        unit.Place(place);
        unit.setFocus();
        SendMsg(&unit, UM_SET_STOCK, stock);
        SendMsg(&unit, UM_SET_HISTORY_DATE, date);
        unit.Reload();
        Settle();
        return dynamic_cast<Unit&>(unit);
    }

    // Until both servers have answered all that was asked, also what an answer brought on.
    void Settle()
    {
        struct Probe : QObject, MessageReceiver {
            MsgResult ProcessMsg(int, MsgParam, MsgParam) override { return ++answers; }
            int answers = 0;
        };
        const auto asked = [this] { return Quotes().Received().size() + Servers().Ext().Received().size(); };
        for (int quietRounds = 0; g_isOnline && quietRounds < 2;) {
            const size_t before = asked();
            Probe probe;
            const RequestOwner owner(&probe, SerialOwner::MainFrame);
            owner.Stamp(MakeUnitSerial(0, 0));
            g_quoteProtocol->RequestKeepAlive();
            owner.Stamp(MakeUnitSerial(0, 0));
            g_quoteProtocol->RequestExtHeartbeat();
            ASSERT_TRUE(Eventually([&] { return probe.answers == 2; }));
            quietRounds = asked() == before + 2 ? quietRounds + 1 : 0;
        }
    }

    // Moves the market on, and has the host fetch the quotes.
    void Trade(std::chrono::seconds interval)
    {
        Clock::Advance(interval);
        m_host.RefreshQuotes();
        Settle();
    }

    static StockIndex AnyIndex(const QString& code) { return g_stockTable->FindIndexAnyMarket(code); }
    int Asked(BodyCode code) { return int(Quotes().Received(int(code)).size()); }

    UnitHost m_host;
};
