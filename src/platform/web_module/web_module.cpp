// webpane.so: the only code that links the browser engine. WebPane drives the view through its "url" property and
// its slots, and is asked before every navigation.

#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(QWidget* pane, QObject* parent) : QWebEnginePage(parent), m_pane(pane) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        bool accepted = false;
        QMetaObject::invokeMethod(m_pane, "AcceptNavigation", Qt::DirectConnection, Q_RETURN_ARG(bool, accepted),
                                  Q_ARG(QUrl, url));
        return accepted;
    }
    // A page opens no windows of its own: what it would open there comes here, through the same question.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

private:
    QWidget* m_pane;
};

} // namespace

extern "C" Q_DECL_EXPORT QWidget* KQV_CreateBrowser(QWidget* parent)
{
    auto* view = new QWebEngineView(parent);
    view->setPage(new GuardedPage(parent, view));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    QObject::connect(view, &QWebEngineView::loadFinished, parent,
                     [parent](bool ok) { QMetaObject::invokeMethod(parent, "OnLoadFinished", Q_ARG(bool, ok)); });
    return view;
}
