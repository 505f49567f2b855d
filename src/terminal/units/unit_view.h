// The base of the views that are made of units. It loads them while it is in front and keeps their quotes live.
#pragma once

#include "terminal/units/unit_table.h"
#include "terminal/workspace/terminal_view.h"

class CUnitView : public CTerminalView {
    Q_OBJECT
public:
    CUnitView(UnitHostKind kind, SerialOwner owner);

    CUnitTable& Units() { return m_units; }
    const CUnitTable& Units() const { return m_units; }

    StockIndex GetCurrentStock() const override;
    void OnActivateView(bool active) override;
    void ApplyColors() override;
    void ReloadView() override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

    // Asks for the quotes that the units show. A timer does this while the view is in front.
    void RefreshQuotes();
    // The units as they stand on the screen, fitted to the page.
    void PaintPage(QPainter& painter, const QRect& page);

protected:
    // Places every unit in the view's rectangle.
    virtual void LayoutUnits() = 0;
    // Gives a unit its stock, and remembers the security across a new table.
    void SetUnitStock(CUnit& unit, StockIndex stock);
    // After units were made or given other stocks: lays them out, and loads them if the view is in front.
    void ReloadUnits();

    std::vector<const CommandTarget*> InnerTargets() const override { return m_units.CommandTargets(); }
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Relay(UnitRelay kind, MsgParam value);
    void OnQuotesAnswered(QuoteChannel channel);

    CUnitTable m_units;
    std::map<int, SecurityId> m_securityOfSlot;
    QTimer m_refreshTimer;
};
