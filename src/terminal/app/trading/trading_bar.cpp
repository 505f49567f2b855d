#include "terminal/app/trading/trading_bar.h"

#include "terminal/app/trading/order_window.h"
#include "terminal/app/trading/quick_order.h"
#include "terminal/app/trading/trade_login_dialog.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/protocol/order_link.h"
#include "terminal/workspace/access_gates.h"
#include "terminal/workspace/module_requests.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScopeGuard>
#include <QTimer>

namespace {

constexpr int kCloseMessage = 0x10;
constexpr QSize kDockedSize(760, 330);
// What the view above keeps when the bar comes up on a small screen.
constexpr int kViewHeight = 160;

CTradingBar* theBar = nullptr;

int ServeLimitPrices(const char* code, int market, int item, void* out, int, int, int, int, int, int, int)
{
    const stock_code_record* record = IsMainMarket(market) ? g_stockTable->FindRecord(FromGbk(code), market) : nullptr;
    if (item != HOST_ITEM_LIMIT_PRICES || !record || !out)
        return 0;
    const std::span<float, 3> prices(static_cast<float*>(out), 3);
    prices[1] = CalcPriceLimit(record, prices[0], PriceLimit::Upper);
    prices[2] = CalcPriceLimit(record, prices[0], PriceLimit::Lower);
    return 1;
}

// Until the result goes out of scope.
[[nodiscard]] auto KeepFocus(const QWidget& inWindow)
{
    return qScopeGuard([focused = QPointer(inWindow.window()->focusWidget())] {
        if (focused && focused->isVisible())
            focused->setFocus();
    });
}

// The trading centre knows Shenzhen and Shanghai only; another market's code could name some other security there.
const stock_code_record* TradableRecord(StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (record && !IsMainMarket(record->market))
        ShowMessageBox("只能交易沪深两市的证券!", PromptIcon::Error);
    return record && IsMainMarket(record->market) ? record : nullptr;
}

// The bar's height out of the room that it shares with the view above: what it wants, as long as the view keeps its
// height, but never less than half.
int HeightInRoom(int wanted, int room)
{
    return std::min(wanted, std::max(room - kViewHeight, room / 2));
}

} // namespace

class CTradingBar::HostWindow : public QWidget, public MessageReceiver {
public:
    explicit HostWindow(CTradingBar& bar) : m_bar(bar) { setObjectName("tradingHost"); }

    MsgResult ProcessMsg(int message, MsgParam, MsgParam) override
    {
        if (message == kCloseMessage)
            m_bar.Run(Command::Hide);
        return message == kCloseMessage;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (!m_bar.m_hasWindow || !isVisible())
            return;
        const auto keepFocus = KeepFocus(*this);
        m_bar.m_library->ArrangeWnd(0);
    }

    // A key that an order page has no use for must not switch the chart or open the keyboard spirit.
    void keyPressEvent(QKeyEvent* event) override { event->setAccepted(event->key() != Qt::Key_F12); }

private:
    CTradingBar& m_bar;
};

CTradingBar::CTradingBar(QMainWindow& frame)
    : CMyControlBar(&frame, "交易委托", kDockedSize), m_frame(frame), m_host(new HostWindow(*this))
{
    theBar = this;
    SetContent(m_host);
    setAllowedAreas(Qt::BottomDockWidgetArea);
    frame.addDockWidget(Qt::BottomDockWidgetArea, this);
    hide();
    g_embeddedOrderModule = true;
    g_isTradeLoggedIn = [this] { return IsLoggedIn(); };
    g_isTradingMaximized = [this] { return isVisible() && IsMaximized(); };
}

CTradingBar::~CTradingBar()
{
    qApp->removeEventFilter(this);
    m_hasWindow = g_embeddedOrderModule = false;
    g_isTradeLoggedIn = g_isTradingMaximized = {};
    g_orderLink = {};
    m_library.reset();
    theBar = nullptr;
}

bool CTradingBar::Owns(const QWidget* window)
{
    return window && (window == theBar || Owns(window->parentWidget()));
}

bool CTradingBar::IsLoggedIn() const
{
    return m_hasWindow && m_library->Status() & QX_LOGGED_IN;
}

// An account whose line has dropped is the library's to reconnect, so only leaving calls for a new login.
bool CTradingBar::EnsureLogin()
{
    if (m_hasWindow && !m_exited)
        return true;
    if (!m_library)
        m_library = TradingLibrary::Load();
    if (!m_library)
        return false;
    m_library->RegisterCallBack(ServeLimitPrices, OnLibraryEvent);
    CTradeLoginDlg dialog([&](const login_record& record) { return m_library->LogIn(record, &dialog); }, m_host);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_hasWindow = m_library->CreateAll(m_host, kCloseMessage);
    m_exited = false;
    if (m_hasWindow)
        qApp->installEventFilter(this);
    else
        ShowMessageBox("不能创建交易窗口!", PromptIcon::Error);
    return m_hasWindow;
}

bool CTradingBar::ShowTrading()
{
    if (EnsureLogin())
        show();
    return !isHidden();
}

void CTradingBar::Toggle()
{
    if (isHidden())
        ShowTrading();
    else
        Run(Command::Hide);
}

void CTradingBar::setVisible(bool visible)
{
    if (m_hasWindow && !visible && !isHidden())
        m_library->BeforeHideWT();
    // While the bar is hidden the view has all of the room that the two will share.
    const int room = isHidden() && visible ? m_frame.centralWidget()->height() : 0;
    CMyControlBar::setVisible(visible);
    if (const int height = HeightInRoom(DockedSize().height(), room);
        room > 0 && height < DockedSize().height() && !isFloating() && !IsMaximized())
        m_frame.resizeDocks({this}, {height}, Qt::Vertical);
    if (m_hasWindow && visible)
        m_library->ArrangeWnd(0);
}

void CTradingBar::Order(StockIndex stock, Side side, int priceLevel, OrderIn place)
{
    const bool buy = side == Side::Buy;
    const stock_code_record* record = TradableRecord(stock);
    if (!record)
        return;
    if (IsIndexRecord(record)) {
        ShowMessageBox(buy ? "指数不能闪电买入" : "指数不能闪电卖出", PromptIcon::Error);
        return;
    }
    // The price is taken after the login, which takes its time and may outlast the table.
    const SecurityId security = record->Id();
    if (!(place == OrderIn::Page ? ShowTrading() : EnsureLogin()))
        return;
    record = g_stockTable->FindRecord(security.code, security.market);
    if (!record)
        return;
    const QuickOrder order = ProposeQuickOrder(*record, g_stockTable->GetQuote(record), priceLevel,
                                               g_settings.dbClickPrice && g_settings.tradeAllWtl);
    const int type = place == OrderIn::Page ? (buy ? QX_BUY_PAGE : QX_SELL_PAGE) : (buy ? QX_QUICK_BUY : QX_QUICK_SELL);
    DoLevin(type, record, order.price, order.quantity);
}

void CTradingBar::OpenBuyPage(StockIndex stock)
{
    const stock_code_record* record = TradableRecord(stock);
    const SecurityId security = record && !IsIndexRecord(record) ? record->Id() : SecurityId();
    if (record && ShowTrading())
        DoLevin(QX_BUY_PAGE, g_stockTable->FindRecord(security.code, security.market));
}

void CTradingBar::OpenCancelList()
{
    if (ShowTrading())
        DoLevin(QX_CANCEL_LIST);
}

void CTradingBar::DoLevin(int type, const stock_code_record* record, const QString& price, int quantity)
{
    const stock_code_record security = record ? *record : stock_code_record{};
    m_library->DoLevin(short(type), 0, ToGbk(security.Code()), ToGbk(security.Name()), ToGbk(price), quantity);
}

int CTradingBar::OnLibraryEvent(const char* code, int market, const char* text, int textLength, int event, int reserved,
                                intptr_t extra)
{
    switch (event) {
    case HOST_SHOW_SECURITY: theBar->ShowSecurity({market, FromGbk(code)}, reinterpret_cast<QWidget*>(extra)); return 1;
    case HOST_TRADING_EXITED: theBar->m_exited = true; [[fallthrough]];
    case HOST_TRADING_HIDDEN: PostMsg(theBar->m_host, kCloseMessage); return 1;
    case HOST_TOGGLE_MAXIMIZE: theBar->SetMaximized(!theBar->IsMaximized()); return 1;
    case HOST_TRADING_LOCKED:
    case HOST_SHOW_TODAY_ORDERS: return 1;
    default: return HandleModuleRequest(code, int16_t(market), text, textLength, event, reserved, extra);
    }
}

// The chart follows the order page, and the page keeps the focus.
void CTradingBar::ShowSecurity(const SecurityId& security, QWidget* page)
{
    if (!IsMainMarket(security.market) || g_stockTable->FindIndex(security.code, security.market) == kNoStock)
        return;
    BindOrderWindow(security, OrderQuoteForm::Compact, [page = QPointer(page)](const QByteArray& quote) {
        SendMsg(page, HOST_PUSH_QUOTE, quote.size(), MsgParam(quote.constData()));
        return !page.isNull();
    });
    QTimer::singleShot(0, this, [this, security] {
        const auto keepFocus = KeepFocus(*m_host);
        if (const StockIndex stock = g_stockTable->FindIndex(security.code, security.market);
            stock != GetActiveViewStock())
            JumpToStock(stock);
        emit OrderLinkChanged();
    });
}

bool CTradingBar::eventFilter(QObject* watched, QEvent* event)
{
    // The library would take the function keys even while the user is at a chart.
    const bool isChartKey = event->type() == QEvent::KeyPress && !Owns(qobject_cast<QWidget*>(watched));
    const qx_message message{watched, event};
    if (m_hasWindow && !isChartKey && m_library->PreTransMsg(&message))
        return true;
    return CMyControlBar::eventFilter(watched, event);
}
