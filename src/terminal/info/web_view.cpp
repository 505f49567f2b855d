#include "terminal/info/web_view.h"

#include "platform/web_pane.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/workspace/navigation.h"

#include <QVBoxLayout>

namespace {

constexpr int kCommandLinkLength = 7; // a market digit and six digits

} // namespace

StockIndex StockOfCommandLink(const QUrl& address)
{
    const QString link = address.path().mid(1);
    if (!IsCommandAddress(address) || link.size() != kCommandLinkLength || !link.front().isDigit())
        return kNoStock;
    return g_stockTable->FindIndex(link.mid(1), link.front().digitValue());
}

CIEBrowserView::CIEBrowserView()
    : CInfoView({&g_webStockCode, &g_webStockMarket}, ToolbarSet::Web), m_pane(new WebPane(this))
{
    setWindowTitle("网站资讯");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_pane);
    m_pane->onCommandLink = [this](const QUrl& address) { RunCommandLink(address); };
    Bind(CMD_WEB_BACK, {[this] { m_pane->Back(); }});
    Bind(CMD_WEB_FORWARD, {[this] { m_pane->Forward(); }});
    Bind(CMD_WEB_STOP, {[this] { m_pane->Stop(); }});
    Bind(CMD_WEB_REFRESH, {[this] { m_pane->Reload(); }});
}

QWidget* CIEBrowserView::FocusWidget() const
{
    return m_pane;
}

// A command link that the user clicked runs in the terminal, and the page stays.
void CIEBrowserView::RunCommandLink(const QUrl& address)
{
    if (const StockIndex stock = StockOfCommandLink(address); stock != kNoStock)
        QMetaObject::invokeMethod(
            this, [stock] { JumpToStock(stock); }, Qt::QueuedConnection);
}

MsgResult CIEBrowserView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message != UM_WEB_NAVIGATE)
        return CInfoView::ProcessMsg(message, wParam, lParam);
    m_pane->Navigate(QUrl(g_webInfoUrl));
    return 1;
}
