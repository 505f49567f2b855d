#include "support/web_browser.h"

#include "platform/wait.h"
#include "platform/web_pane.h"
#include "practice/web/web_server.h"
#include "support/environment.h"

#include <QTest>
#include <QUrl>

namespace {

// The widget of the engine's view that takes the mouse.
QWidget* PageSurface(WebPane& pane)
{
    for (QWidget* child : pane.findChildren<QWidget*>())
        if (child->inherits("QWebEngineView"))
            return child->focusProxy() ? child->focusProxy() : child;
    return nullptr;
}

} // namespace

bool RealBrowserRuns()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

void UseRealBrowser()
{
    PrepareForWebPanes();
    SetWebModule(BuiltFile("webpane.so"));
}

bool LoadPage(WebPane& pane, const QString& address)
{
    bool finished = false;
    const QMetaObject::Connection connection =
        QObject::connect(&pane, &WebPane::LoadFinished, [&](bool ok) { finished = finished || ok; });
    pane.Navigate(QUrl(address));
    pane.show();
    const bool loaded = Eventually([&] { return finished; });
    QObject::disconnect(connection);
    return loaded;
}

void ClickInPage(WebPane& pane, QPoint point)
{
    QWidget* surface = PageSurface(pane);
    ASSERT_TRUE(surface) << "The pane has no browser";
    QTest::mouseClick(surface, Qt::LeftButton, {}, point);
}

void PressInPage(WebPane& pane, Qt::Key key)
{
    QWidget* surface = PageSurface(pane);
    ASSERT_TRUE(surface) << "The pane has no browser";
    QTest::keyClick(surface, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
}

void TypeInPage(WebPane& pane, const QString& text)
{
    QWidget* surface = PageSurface(pane);
    ASSERT_TRUE(surface) << "The pane has no browser";
    QTest::keyClicks(surface, text);
}

bool ClickUntil(WebPane& pane, QPoint point, const std::function<bool()>& sign)
{
    constexpr auto kAnswerTime = std::chrono::milliseconds(500);
    return Eventually([&] {
        ClickInPage(pane, point);
        return RunEventLoopUntil(sign, kAnswerTime);
    });
}

QPoint LinkPoint(int row)
{
    using practice::WebServer;
    return {40, WebServer::kFirstLinkTop + row * WebServer::kLinkPitch + WebServer::kLinkPitch / 3};
}

QPoint PracticeLinkPoint(PracticeLink link)
{
    return LinkPoint(int(link));
}

void ClickPracticeLink(WebPane& pane, PracticeLink link)
{
    ClickInPage(pane, PracticeLinkPoint(link));
}

bool ReadyForClicks(WebPane& pane)
{
    return ClickUntil(pane, PracticeLinkPoint(PracticeLink::Script),
                      [&] { return pane.Notice().contains("javascript"); });
}
