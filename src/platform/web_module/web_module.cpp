// webpane.so: the only code that links the browser engine. WebPane drives the view through its "url" property and
// its slots, and is asked before every navigation.

#include <QChildEvent>
#include <QKeyEvent>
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
    // A page's own complaints go nowhere: the terminal's output is for the terminal.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    QWidget* m_pane;
};

// Backspace outside a text field goes back a page, and with Shift forward; in a field it deletes as usual.
class BackspaceKeys : public QObject {
public:
    explicit BackspaceKeys(QWebEngineView* view) : QObject(view), m_view(view) { Watch(view); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            Watch(static_cast<QChildEvent*>(event)->child());
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Backspace)
            return QObject::eventFilter(watched, event);
        const bool forward = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier;
        m_view->page()->runJavaScript(
            "(function(){var e=document.activeElement;"
            "return !!e&&(e.isContentEditable||/^(INPUT|TEXTAREA|SELECT)$/.test(e.tagName));})()",
            [view = m_view, forward](const QVariant& typing) {
                if (!typing.toBool())
                    forward ? view->forward() : view->back();
            });
        return false;
    }

private:
    // The engine draws through a child widget that it makes when the first page loads.
    void Watch(QObject* object)
    {
        if (object->isWidgetType())
            object->installEventFilter(this);
    }

    QWebEngineView* m_view;
};

// WebPane::RunScript sets the property "script".
class ScriptRunner : public QObject {
public:
    explicit ScriptRunner(QWebEngineView* view) : QObject(view), m_view(view) { view->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "script" &&
            !m_view->property("script").toString().isEmpty())
            m_view->page()->runJavaScript(m_view->property("script").toString());
        return QObject::eventFilter(watched, event);
    }

private:
    QWebEngineView* m_view;
};

} // namespace

extern "C" Q_DECL_EXPORT QWidget* KQV_CreateBrowser(QWidget* parent)
{
    auto* view = new QWebEngineView(parent);
    view->setPage(new GuardedPage(parent, view));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    new BackspaceKeys(view);
    new ScriptRunner(view);
    QObject::connect(view, &QWebEngineView::loadFinished, parent,
                     [parent](bool ok) { QMetaObject::invokeMethod(parent, "OnLoadFinished", Q_ARG(bool, ok)); });
    return view;
}
