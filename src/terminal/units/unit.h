// The base of every chart, panel and list that a view places in one of its slots.
#pragma once

#include "platform/messages.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/time/sessions.h"
#include "terminal/quote_session/transport/packets.h"
#include "terminal/units/unit_types.h"
#include "terminal/workspace/commands.h"

#include <QPixmap>
#include <QWidget>

class Canvas;
class Profile;

// The host's timers, which run while it is in front.
enum class HostTimer {
    EverySecond = 4370,
    Every12Seconds = 4371,
    Every50Seconds = 17476,
    ThreeRefreshes = 21845, // three times the refresh time of the settings
    TwoRefreshes = 26214,
};

// The wParam of UM_UNIT_RELAY, by which a unit tells its neighbours through the host; lParam is the value.
enum class UnitRelay { CursorTime = 1, SyncPosition = 2, ScalesChanged = 4, NoBars = 5, CrosshairMoved = 6 };
// What the neighbours of a K-line chart get for the last three.
constexpr int UM_KLINE_DATA_READY = 5114;
constexpr int UM_KLINE_NO_DATA = 5115;
constexpr int UM_KLINE_CURSOR_MOVED = 5116;

// The host makes a unit, places it, gives it a stock and calls Reload, in that order. A unit never sees an answer that
// was asked for another stock. It takes keys and the mouse as any widget does; keys that it ignores go to the host.
// It binds the commands that it carries out, and is asked for them while it is shown, the active unit first.
class CUnit : public QWidget, public MessageReceiver, public CommandTarget {
    Q_OBJECT
public:
    explicit CUnit(const new_unit_info& info);

    UnitType Type() const { return m_info.type; }
    int Style() const { return m_info.style; }
    int Slot() const { return m_info.slot; }
    StockIndex Stock() const { return m_stock; }

    // Sets the geometry, and has the layout follow at once even while the unit is hidden.
    void Place(const QRect& geometry);
    // Asks for the data, or reads it from the local files, and repaints.
    void Reload();
    // The picture is drawn again at the next paint. For a change of DrawOverlay alone, update() is enough.
    void Invalidate();
    // Draws the picture anew at the painter's origin, as for a printer.
    void Print(QPainter& painter);

    // Handles the stock, the history date and the selection mark, and turns the other common messages into the calls
    // below. A unit with messages of its own passes the rest on to this.
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

    virtual void OnHostTimer(HostTimer) {}
    // The stock that the user has picked: in a list of securities, the row's.
    virtual StockIndex SelectedStock() const { return m_stock; }
    // The securities whose quotes the host keeps fresh for it.
    virtual StockList LiveStocks() const;
    // The colour scheme, a font or a display setting changed.
    virtual void ApplyColors();
    // The unit's own keys in its section of a layout file.
    virtual void LoadOptions(const Profile&, const QString& /*section*/) {}
    virtual void SaveOptions(Profile&, const QString& /*section*/) const {}

signals:
    // Of a list of securities: the selection moved, and the user asked to see the stock.
    void StockSelected(StockIndex stock);
    void StockOpened(StockIndex stock);

protected:
    // Forget what belonged to the last stock or day. Reload follows.
    virtual void OnSubjectChanged() {}
    virtual void RequestData() {}
    // `kind` is the one given to StampRequest.
    virtual void OnAnswer(int /*kind*/) {}
    // The answer failed on the way and has nothing to read. A unit keeps what it shows, and its next refresh asks
    // again; one that waits for the answer stops waiting.
    virtual void OnAnswerFailed(int /*kind*/) {}
    // The table holds a new quote of one of the LiveStocks.
    virtual void OnStockPushed(StockIndex) { Invalidate(); }
    // The size or the fonts changed. Page sizes and hit areas are computed here, never while painting.
    virtual void Layout() {}
    // The picture, over the scheme's background. It is kept until Invalidate.
    virtual void Draw(Canvas& canvas) = 0;
    // Crosshair, rubber band and the like, over the kept picture.
    virtual void DrawOverlay(Canvas&) {}

    // Null without a stock.
    const stock_code_record* Record() const;
    quote_snapshot Quote() const;
    int PriceDecimals() const;
    SessionTable Sessions() const { return GetTradingSessions(Record()); }
    SecurityKind Kind() const { return GetSecurityKind(Record()); }
    bool IsIndex() const { return IsIndexRecord(Record()); }
    bool IsDsStock() const;
    // 0 for today's live data.
    int HistoryDate() const { return m_historyDate; }
    // Marked as the current one of a multi-stock page.
    bool IsSelected() const { return m_selected; }

    CUnitTable& Table() const { return *m_info.table; }
    MsgResult SendToHost(int message, MsgParam wParam = 0, MsgParam lParam = 0) const;
    void Relay(UnitRelay kind, MsgParam value = 0) const { SendToHost(UM_UNIT_RELAY, MsgParam(kind), value); }
    // Just before each call of g_quoteProtocol. `kind` is the unit's own, from 0 to 255.
    void StampRequest(int kind) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A hidden unit keeps no picture: that of a view behind another would hold nearly the window's pixels.
    void hideEvent(QHideEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    new_unit_info m_info;
    StockIndex m_stock = kNoStock;
    int m_historyDate = 0;
    bool m_selected = false;
    QSize m_laidOutSize;
    QPixmap m_picture;
    bool m_dirty = true;
};
