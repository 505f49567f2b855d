// webpane.so: the only code that links the browser engine. WebPane drives the view through its "url" property.

#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget* KQV_CreateBrowser(QWidget* parent)
{
    return new QWebEngineView(parent);
}
