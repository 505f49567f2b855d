#include "platform/web_pane.h"

#include "platform/desktop.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QPushButton>
#include <QVBoxLayout>

#include <unistd.h>

// Qt's GUI library exports it; the public setting for it would create the context in every program at start-up,
// which loads the OpenGL driver and roughly doubles the terminal's memory.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The browser draws through a context that it shares with the application's. It is made before the module is
// loaded, since the browser's library looks for it as soon as it is loaded.
void ShareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(qApp);
    if (context->create())
        qt_gl_set_global_share_context(context);
    else
        delete context;
}

} // namespace

void PrepareForWebPanes()
{
    // The engine reports its OpenGL set-up, a screenful of lines, at the first page of every run. QT_LOGGING_RULES
    // still brings it back.
    QLoggingCategory::setFilterRules("qt.webenginecontext.info=false");
    // The browser refuses to start its sandbox as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

WebPane::WebPane(QWidget* parent) : QWidget(parent)
{
    (new QVBoxLayout(this))->setContentsMargins({});
}

void WebPane::Navigate(const QUrl& address)
{
    if (!address.isLocalFile() && !IsWebAddress(address.toString()))
        return;
    m_address = address;
    m_loaded = false;
    if (isVisible())
        Load();
}

QUrl WebPane::CurrentAddress() const
{
    return m_content && m_loaded ? m_content->property("url").toUrl() : m_address;
}

// The browser runs what is set here as soon as it changes.
void WebPane::RunScript(const QString& script)
{
    if (!m_content)
        return;
    m_content->setProperty("script", QVariant()); // the same script again is a change too
    m_content->setProperty("script", script);
}

void WebPane::Back()
{
    Invoke("back");
}

void WebPane::Forward()
{
    Invoke("forward");
}

void WebPane::Stop()
{
    Invoke("stop");
}

void WebPane::Reload()
{
    Invoke("reload");
}

void WebPane::Invoke(const char* slot)
{
    if (m_content && m_content->metaObject()->indexOfSlot(QByteArray(slot) + "()") >= 0)
        QMetaObject::invokeMethod(m_content, slot);
}

bool WebPane::AcceptNavigation(const QUrl& address)
{
    // A local page may lead to other local files; a page from the net may not.
    const QString scheme = address.scheme().toLower();
    const bool local = address.isLocalFile() && m_address.isLocalFile();
    if (scheme != u"http" && scheme != u"https" && !local)
        return false;
    return !onNavigate || onNavigate(address);
}

void WebPane::showEvent(QShowEvent*)
{
    if (!m_loaded)
        Load();
}

void WebPane::Load()
{
    if (!m_content) {
        QWidget* browser = CreateBrowser();
        m_content = browser ? browser : CreateApology();
        layout()->addWidget(m_content);
    }
    m_content->setProperty("url", m_address);
    m_loaded = true;
}

QWidget* WebPane::CreateBrowser()
{
    const QString path = ProgramDirectory() + "webpane.so";
    if (!QFile::exists(path))
        return nullptr;
    ShareOpenGLContexts();
    Module module(path);
    auto* create = module.Find<QWidget*(QWidget*)>("KQV_CreateBrowser");
    return create ? create(this) : nullptr;
}

QWidget* WebPane::CreateApology()
{
    auto* open = new QPushButton("用系统浏览器打开");
    open->setObjectName("openInBrowser");
    connect(open, &QPushButton::clicked, this, [this] {
        m_address.isLocalFile() ? OpenFile(m_address.toLocalFile()) : OpenWebAddress(m_address.toString());
    });

    auto* apology = new QWidget(this);
    auto* column = new QVBoxLayout(apology);
    column->addStretch();
    column->addWidget(new QLabel("内置浏览器不可用,无法在此显示网页。"), 0, Qt::AlignHCenter);
    column->addWidget(open, 0, Qt::AlignHCenter);
    open->setVisible(m_offersSystemBrowser);
    column->addStretch();
    return apology;
}
