// The view "Grid": the quote list, under the strip of the stock groups. A text group's text takes the list's place.
#pragma once

#include "terminal/units/unit_table.h"
#include "terminal/workspace/terminal_view.h"

class CHqGridUnit;
class CTextRichEdit;
class CTrendStrip;
struct user_group;

class CGridView : public CTerminalView {
    Q_OBJECT
public:
    CGridView();

    CHqGridUnit& Grid() const { return *m_grid; }
    void ToggleTrendStrip();

    StockIndex GetCurrentStock() const override;
    StockList GetStockList() const override;
    void OnActivateView(bool active) override;
    void ApplyColors() override;
    void ReloadView() override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    std::vector<const CommandTarget*> InnerTargets() const override { return m_units.CommandTargets(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    void BuildStrip();
    void OnListChanged();
    void OnStripActivated(int command);
    void OfferToCloseStrip();
    void ShowGroupText(const user_group* group);

    CUnitTable m_units;
    CTrendStrip* m_strip;
    CTextRichEdit* m_textBox;
    CHqGridUnit* m_grid;
};
