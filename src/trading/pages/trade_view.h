// The base of every page of the trading window. A page is made at its first opening, and then lives, hidden or shown,
// until the user leaves the trading system. Each opening brings, in this order:
//
//     OnOpening, the page shown and made g_answerTargetWnd, UM_PAGE_ACTIVATED, and UM_PAGE_REFRESH if
//     RefreshesOnOpening
//
// requester.h tells how a page asks the centre.
#pragma once

#include "trading/pages/page_ids.h"
#include "trading/pages/page_messages.h"
#include "trading/session/window_link.h"

#include <QWidget>

// What an opening hands over to a page: a holding from a list, or a security from the host. All may be empty.
struct order_input {
    QString code;
    QString name;
    QString price;
    QString holderCode;
    QString fundAccount; // these three as the holding's line has them
    QString seat;
    QString availableQuantity;
};

class CTradeView : public QWidget, public MessageReceiver, public RequestingPage {
    Q_OBJECT

public:
    explicit CTradeView(PageId id, QWidget* parent = nullptr);

    PageId Id() const { return m_id; }
    // For its requests: the id, or a query's function.
    uint16_t Tag() const { return uint16_t(FunctionOf(m_id)); }
    bool IsReady() const { return m_ready; }

    // Keeps the flag, sets the cursor and tells the window. An override calls it.
    void SetReady(bool ready) override;
    void EnableActions(bool) override {}
    // Clears the inputs and whatever was under way.
    virtual void ResetInput(bool /*keepCode*/, bool /*setFocus*/) {}

    // At every opening, with an empty input unless something is handed over.
    virtual void OnOpening(const order_input&) {}
    // Another page, or the same again, is about to be opened: stop the timers that ask for quotes or lists.
    virtual void OnLeaving() {}
    virtual bool RefreshesOnOpening() const { return false; }

    // Takes UM_RESET_INPUT and UM_REQUEST_ENDED. An override ends with it.
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const PageId m_id;
    bool m_ready = true;
};
