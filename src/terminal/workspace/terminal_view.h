// What the frame and the tools ask of any view: the quote list, a report, the analysis view, a custom layout.
#pragma once

#include "platform/messages.h"
#include "terminal/core/securities/markets.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/main_window.h"

#include <QWidget>

// The type names under which views are opened and found.
constexpr char kGridView[] = "Grid";
constexpr char kHisView[] = "His";
constexpr char kComView[] = "Com";
constexpr char kCom2View[] = "Com2";
constexpr char kExternGnView[] = "ExternGn";

// Its window title is the caption of its frame. Keys that it ignores go on to the main frame and the keyboard spirit.
class CTerminalView : public QWidget, public MessageReceiver, public CommandTarget {
    Q_OBJECT
public:
    explicit CTerminalView(QWidget* parent = nullptr);
    ~CTerminalView() override;

    // Set by the registry, as the view's objectName.
    QString TypeName() const { return objectName(); }
    bool IsActiveView() const;

    virtual StockIndex GetCurrentStock() const { return kNoStock; }
    // The stocks that it lists or pages through.
    virtual StockList GetStockList() const { return {}; }
    // False when the view cannot show a security of the user's choice; the analysis view then does.
    virtual bool ShowStock(StockIndex) { return false; }
    // Gives the stocks to page through; an empty list leaves the view to page through the whole table.
    virtual void SetStockList(const StockList&) {}

    // The view came to the front, or left it. A view that is not in front asks the server for nothing.
    virtual void OnActivateView(bool /*active*/) {}
    // The tool bar's buttons while it is in front, which the frame shows as it comes there: Unchanged for the first
    // set of its type. A view that changes its set while in front says so with SetToolbarSet.
    virtual ToolbarSet OwnToolbarSet() const { return ToolbarSet::Unchanged; }
    // The colour scheme, a font or a display setting changed.
    virtual void ApplyColors() { update(); }
    // The connection came or went, or the day changed. The security table may be new, with other indexes and addresses.
    virtual void ReloadView() {}
    // Offers to save what would be lost. False when the user wants to stay.
    virtual bool ConfirmClose() { return true; }

    MsgResult ProcessMsg(int, MsgParam, MsgParam) override { return 0; }

protected:
    // Tab is a key like any other in a view.
    bool focusNextPrevChild(bool) override { return false; }
};
