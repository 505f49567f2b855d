// The bar at the bottom of the main frame in which the trading library's window lives.
#pragma once

#include "terminal/app/trading/trading_library.h"
#include "terminal/controls/bars/control_bar.h"
#include "terminal/core/securities/records.h"

// The library is loaded at first use. It knows one host, so there is one bar.
class CTradingBar : public CMyControlBar {
    Q_OBJECT
public:
    enum class Side { Buy, Sell };
    enum class OrderIn { PopUp, Page };

    explicit CTradingBar(QMainWindow& frame);
    ~CTradingBar() override;

    // Each has the user log in first, if he has not.
    void Toggle();
    void Order(StockIndex stock, Side side, int priceLevel, OrderIn place);
    void OpenBuyPage(StockIndex stock);
    void OpenCancelList();

    bool IsLoggedIn() const;
    // Whether the window is the library's, and so must not be closed under it.
    static bool Owns(const QWidget* window);

    void setVisible(bool visible) override;

signals:
    // A page has asked for the quotes of a security.
    void OrderLinkChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class HostWindow;

    static int OnLibraryEvent(const char* code, int market, const char* text, int textLength, int event, int reserved,
                              intptr_t extra);
    bool EnsureLogin();
    bool ShowTrading();
    void ShowSecurity(const SecurityId& security, QWidget* page);
    void DoLevin(int type, const stock_code_record* record = nullptr, const QString& price = {}, int quantity = 0);

    QMainWindow& m_frame;
    std::unique_ptr<TradingLibrary> m_library;
    HostWindow* m_host;
    bool m_hasWindow = false;
    bool m_exited = false;
};
