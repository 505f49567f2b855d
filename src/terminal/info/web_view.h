// The view "WebInfo" (网站资讯): a web page in the terminal's own browser pane, with back, forward, stop and refresh.
// A link "http://cmd/" followed by a market digit and a code, clicked by the user, opens that stock instead of a page.
#pragma once

#include "terminal/info/info_view.h"

class WebPane;

constexpr char kWebView[] = "WebInfo";

// The address that UM_WEB_NAVIGATE shows.
inline QString g_webInfoUrl;

// The stock of a command link, or kNoStock when the address is none or names no stock of the table.
StockIndex StockOfCommandLink(const QUrl& address);

class CIEBrowserView : public CInfoView {
    Q_OBJECT
public:
    CIEBrowserView();

    WebPane& Pane() const { return *m_pane; }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    // A stock chosen here opens in the analysis view.
    bool ShowStock(StockIndex) override { return false; }

protected:
    void ShowStoredStock() override {}
    QWidget* FocusWidget() const override;

private:
    void RunCommandLink(const QUrl& address);

    WebPane* m_pane;
};
