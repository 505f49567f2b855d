// What the K-line and the intraday chart have in common: overlaid securities and the button of the side column.
#pragma once

#include "terminal/units/charts/overlay_memory.h"
#include "terminal/units/unit.h"

class CommandRegistry;

// The commands that both charts carry out. Each chart's folder calls it; the second call does nothing.
void RegisterChartCommands(CommandRegistry& commands);

// Binds the overlay commands and turns their messages into the calls below. A chart binds CMD_RANGE_STATISTICS itself.
class CChartUnit : public CUnit {
public:
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    CChartUnit(const new_unit_info& info, overlay_memory& memory);

    virtual int GetOverlayCount() const = 0;
    // The user wants one more, and there is room for it.
    virtual void AddOverlay() = 0;
    // The memory has been cleared.
    virtual void RemoveOverlays() = 0;
    // An automatic option was switched, and at least one is on.
    virtual void ApplyAutoOverlays() = 0;

    // Runs the dialog. Null when the user cancels.
    const stock_code_record* ChooseOverlayStock();

    // The button that hides and shows the side column, at the top of a chart that ends at `chartRight`. Only the
    // combination view has one: elsewhere nothing is drawn, and nothing hit.
    void DrawSideColumnButton(Canvas& canvas, int chartRight) const;
    // True when the press was on it. The command follows from the event loop.
    bool PressSideColumnButton(QPoint point, int chartRight) const;

private:
    void BindAutoOption(int command, bool& option);
    void OfferOverlay();
    void ForgetOverlays();

    overlay_memory& m_memory;
};
