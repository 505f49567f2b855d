// webpane.so: the only code that links the browser engine. WebPane drives the view through its "url" property and
// its slots, and is asked before every navigation.

#include "platform/site_proxy.h"
#include "platform/web_pane.h"

#include <QAuthenticator>
#include <QChildEvent>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <csignal>
#include <optional>

namespace {

// The scripts that the browser puts into the panes' pages, each in a file of its own (resources/web_pane) with what it
// is for; a call after the source gives a script what it needs of the pane.
QString PageScript(const char* name, const QString& call = {})
{
    QFile file(QString(":/web_pane/%1.js").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The browser module lacks its script %s", name);
    return QString::fromUtf8(file.readAll()) + call;
}

// An argument of such a call, as the scripts read it.
QString ScriptValue(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// What the watch says on the console, after its mark.
constexpr char kRefusedLink[] = "link ";
constexpr char kRefusedForm[] = "form ";
constexpr char kFrameLink[] = "frame-link ";
constexpr char kRefusedByPolicy[] = "refused ";

void AddScript(QWebEnginePage& page, const char* name, QWebEngineScript::ScriptWorldId world, const QString& source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setWorldId(world);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(source);
    page.scripts().insert(script);
}

// The engine's one way out, for all panes of the process as the engine is.
SiteProxy sitesProxy;

// What a pane's pages keep to: the site of the address that its property "site" names, which it follows, and the pass
// with which its browser reaches that site through the panes' proxy. Every page of the pane's, and every window that
// it opens, runs the scripts that keep to the site before its own: it has no peer connection, and the policy of the
// site, which the document's loader checks before it follows a redirect (the engine follows a redirect of a part of a
// page before it asks the request guard about the new address, and then only drops the answer). In a blank frame or
// window that a script has just made, the engine runs them only after that script has had the peer connection there:
// such a connection sends nothing by UDP (GuardedEngineFlags), and its relay over TCP reaches nothing but the pane's
// site, through the proxy. A worker's redirects have no such policy; the workers from the net are off.
class PaneWay : public QObject {
public:
    PaneWay(QWidget* pane, QObject* parent)
        : QObject(parent), m_pane(pane), m_site(SiteNamed()), m_pass(sitesProxy.Admit(m_site))
    {
        pane->installEventFilter(this);
    }
    ~PaneWay() override { sitesProxy.Forget(m_pass.user); }

    const PageSite& Site() const { return m_site; }

    void Keep(QWebEnginePage& page)
    {
        AddScript(page, "noPeerConnections", QWebEngineScript::MainWorld, PageScript("no_peer_connections"));
        AddPolicy(page);
        // The engine sees no proxy but the panes'.
        connect(&page, &QWebEnginePage::proxyAuthenticationRequired, this,
                [this](const QUrl&, QAuthenticator* login, const QString&) {
                    login->setUser(m_pass.user);
                    login->setPassword(m_pass.password);
                });
        m_pages << &page;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "site")
            Follow();
        return QObject::eventFilter(watched, event);
    }

private:
    PageSite SiteNamed() const { return PageSite(m_pane->property("site").toUrl()); }

    void Follow()
    {
        const PageSite site = SiteNamed();
        if (site == m_site)
            return;
        m_site = site;
        sitesProxy.Follow(m_pass.user, m_site);
        m_pages.removeAll(nullptr);
        for (QWebEnginePage* page : std::as_const(m_pages)) {
            for (const QWebEngineScript& policy : page->scripts().find("sitePolicy"))
                page->scripts().remove(policy);
            AddPolicy(*page);
        }
    }

    void AddPolicy(QWebEnginePage& page) const
    {
        const QString call =
            QString("kqvKeepToSite(%1);").arg(ScriptValue(QJsonArray::fromStringList(m_site.PolicySources())));
        AddScript(page, "sitePolicy", QWebEngineScript::ApplicationWorld, PageScript("site_policy", call));
    }

    QWidget* m_pane; // which deletes the browser first
    PageSite m_site;
    SiteProxy::Pass m_pass;
    QList<QPointer<QWebEnginePage>> m_pages;
};

// Every request that a page, its frames or its workers make is asked about, with its address alone: pictures, styles,
// scripts, frames, what a script sends or reads by any means, a worker's script and all that it sends, a redirect.
// The engine's own switch for local pages (LocalContentCanAccessFileUrls) would stop their pictures and styles as
// well, and it would refuse all that a local page asks of the net before the guard is asked, without a word.
class GuardedRequests : public QWebEngineUrlRequestInterceptor {
public:
    GuardedRequests(QWidget* pane, PaneWay& way, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), m_pane(pane), m_way(&way)
    {}

    // Called on the thread of the widgets.
    void interceptRequest(QWebEngineUrlRequestInfo& request) override
    {
        using Info = QWebEngineUrlRequestInfo;
        // A page's icon, which no window shows, is no part of the page: one from elsewhere goes without a word.
        if (request.resourceType() == Info::ResourceTypeFavicon &&
            !(m_way && m_way->Site().Reaches(request.requestUrl())))
            return request.block(true);
        // Workers from the net are off for the panes: the engine would let the web sockets of shared and service
        // workers out without asking, and a dedicated worker's redirects, which no policy of a document's checks.
        // Without their scripts they never run.
        if (request.resourceType() == Info::ResourceTypeWorker ||
            request.resourceType() == Info::ResourceTypeSharedWorker ||
            request.resourceType() == Info::ResourceTypeServiceWorker)
            return request.block(true);
        bool accepted = false;
        if (m_pane)
            QMetaObject::invokeMethod(m_pane, "AcceptRequest", Qt::DirectConnection, Q_RETURN_ARG(bool, accepted),
                                      Q_ARG(QUrl, request.requestUrl()));
        request.block(!accepted);
    }

private:
    QPointer<QWidget> m_pane;
    QPointer<PaneWay> m_way;
};

// Each pane browses in a profile of its own, off the record: what its pages keep (storage, cookies, caches) and run
// (dedicated, shared and service workers) is the pane's alone, reaches no other pane's page by a broadcast or a
// storage event, and goes with the pane. The profile's guard is asked about every request of all of it, also where
// there is no page, as for a shared or a service worker.
QWebEngineProfile* PaneProfile(QWidget* pane, PaneWay& way)
{
    auto* profile = new QWebEngineProfile;
    profile->setUrlRequestInterceptor(new GuardedRequests(pane, way, profile));
    profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    return profile;
}

// What a page may ask for, in the words of the pane's notice.
constexpr std::pair<QWebEnginePage::Feature, const char*> kFeatureWords[] = {
    {QWebEnginePage::Notifications, "桌面通知"},
    {QWebEnginePage::Geolocation, "所在位置"},
    {QWebEnginePage::MediaAudioCapture, "麦克风"},
    {QWebEnginePage::MediaVideoCapture, "摄像头"},
    {QWebEnginePage::MediaAudioVideoCapture, "摄像头和麦克风"},
    {QWebEnginePage::MouseLock, "锁定鼠标"},
    {QWebEnginePage::DesktopVideoCapture, "屏幕录制"},
    {QWebEnginePage::DesktopAudioVideoCapture, "屏幕和声音录制"},
};

// The question that the engine asks itself before a page that wants to stay goes, in the words that it has for it
// (the application's translation, as ours). A page's own confirm() in those very words gets the same answer, which
// tells it nothing but what it asked itself.
QString LeaveQuestion()
{
    return QCoreApplication::translate("QWebEnginePage", "Are you sure you want to leave this page? Changes that you "
                                                         "made may not be saved.");
}

// A page of a pane, or a window that it opened. Nothing of a page answers for the user: a navigation that the user or
// the program asked for goes whatever the page's "leave this page?" would say; the page's own dialogs, its requests
// for a device or a right, a site's login and a certificate that is not trusted are refused, and the pane tells why.
// The pane outlives its pages (it deletes its browser first), but what the engine still has queued for a page may
// come while the pane goes: every call to the pane is made only while it is there.
class PanePage : public QWebEnginePage {
public:
    PanePage(QWebEngineProfile* profile, QWidget* pane, QObject* parent) : QWebEnginePage(profile, parent), m_pane(pane)
    {
        connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
            for (const auto& [known, words] : kFeatureWords)
                if (known == feature)
                    Tell("OnPermissionRefused", QString(words));
        });
        // Left as the engine gives it, the login is an empty one, which it sends again and again until it gives up.
        connect(this, &QWebEnginePage::authenticationRequired, this,
                [this](const QUrl& address, QAuthenticator* login) {
                    *login = QAuthenticator();
                    Tell("OnLoginRequired", address);
                });
        connect(this, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError& error) {
            QWebEngineCertificateError refused = error;
            refused.rejectCertificate();
            Tell("OnCertificateRefused", error.url());
        });
    }

protected:
    template <typename... Values>
    void Tell(const char* slot, const Values&... values)
    {
        if (m_pane)
            QMetaObject::invokeMethod(m_pane, slot, QArgument<Values>(QMetaType::fromType<Values>().name(), values)...);
    }

    void javaScriptAlert(const QUrl&, const QString& message) override
    {
        Tell("OnPageDialog", int(WebDialog::Alert), message);
    }
    bool javaScriptConfirm(const QUrl&, const QString& message) override
    {
        if (message == LeaveQuestion())
            return true;
        Tell("OnPageDialog", int(WebDialog::Confirm), message);
        return false;
    }
    bool javaScriptPrompt(const QUrl&, const QString& message, const QString&, QString*) override
    {
        Tell("OnPageDialog", int(WebDialog::Prompt), message);
        return false;
    }

    QPointer<QWidget> m_pane;
};

// A page whose script never returns holds its process, and with it every navigation of the pane that the same process
// would show: the engine waits for it without end. So a load that has not finished after a while asks the page's
// process whether it still answers. One that answers is merely slow, and is asked again later; one that does not is
// ended, and what was being loaded is loaded anew, in a process of its own. A load that hangs again after that is left
// to the user, with the pane's button that opens the page again.
//
// The question goes to the document that shows at that moment, and the engine drops its answer when another document
// takes that one's place: a slow load that commits meanwhile, perhaps in another process, would take the blame of a
// page that merely went. So the question is asked again every second, of whatever document shows by then; and a
// navigation that the engine reports while it waits for an answer (another address, another process) starts the
// watch over, as a new load does. Only a process that has answered none of its questions, with the page still where
// it was asked, is ended. The watch tells how many times it has asked and been answered ("questions", "answers"), so
// that a test can act between a question and its answer.
class HangWatch : public QObject {
public:
    explicit HangWatch(QWebEnginePage& page) : QObject(&page), m_page(page)
    {
        setObjectName("hangWatch");
        m_wait.setSingleShot(true);
        connect(&m_wait, &QTimer::timeout, this, &HangWatch::Ask);
        m_again.setInterval(kAskAgain);
        connect(&m_again, &QTimer::timeout, this, &HangWatch::Question);
        m_patience.setSingleShot(true);
        connect(&m_patience, &QTimer::timeout, this, &HangWatch::GiveUp);
        connect(&page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
            StopAsking();
            if (loading.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                return m_wait.stop();
            m_loading = loading.url();
            m_wait.start(kLoadPatience);
        });
        connect(&page, &QWebEnginePage::urlChanged, this, &HangWatch::StartOver);
        connect(&page, &QWebEnginePage::renderProcessPidChanged, this, &HangWatch::StartOver);
    }

    // Once the page's process is gone: whether the watch ended it, and what to load in its place, if anything.
    std::optional<QUrl> TakeEnded() { return std::exchange(m_reload, std::nullopt); }

private:
    static constexpr std::chrono::seconds kLoadPatience{3};
    static constexpr std::chrono::seconds kAskAgain{1};
    static constexpr std::chrono::seconds kAnswerPatience{5};

    bool Asking() const { return m_patience.isActive(); }

    void Ask()
    {
        m_asked = m_page.renderProcessPid();
        m_patience.start(kAnswerPatience);
        m_again.start();
        Question();
    }

    void Question()
    {
        setProperty("questions", property("questions").toInt() + 1);
        m_page.runJavaScript("0", QWebEngineScript::ApplicationWorld,
                             [watch = QPointer(this), round = m_round](const QVariant&) {
                                 if (watch && watch->m_round == round && watch->Asking())
                                     watch->Answered();
                             });
    }

    void Answered()
    {
        setProperty("answers", property("answers").toInt() + 1);
        StopAsking();
        m_wait.start(kLoadPatience);
    }

    // What was asked may have gone with its answer; the document that shows now is asked in its turn.
    void StartOver()
    {
        if (!Asking())
            return;
        StopAsking();
        m_wait.start(kLoadPatience);
    }

    // An answer still to come is no longer wanted.
    void StopAsking()
    {
        ++m_round;
        m_patience.stop();
        m_again.stop();
    }

    void GiveUp()
    {
        StopAsking();
        const qint64 process = m_page.renderProcessPid();
        if (process <= 0)
            return;
        if (process != m_asked)
            return m_wait.start(kLoadPatience);
        m_reload = m_loading == m_ended ? QUrl() : m_loading;
        m_ended = m_loading;
        ::kill(pid_t(process), SIGKILL);
    }

    QWebEnginePage& m_page;
    QTimer m_wait;
    QTimer m_again;
    QTimer m_patience;
    int m_round = 0;
    qint64 m_asked = 0; // the process that was asked
    QUrl m_loading;
    QUrl m_ended;
    std::optional<QUrl> m_reload;
};

class WindowCatcher;

class GuardedPage : public PanePage {
public:
    GuardedPage(QWebEngineProfile* profile, QWidget* pane, PaneWay& way, QObject* parent)
        : PanePage(profile, pane, parent), m_way(&way),
          m_mark(QString("kqv%1 ").arg(QRandomGenerator::system()->generate64(), 16, 16, QChar('0')))
    {
        AddScript(*this, "linkWatch", QWebEngineScript::ApplicationWorld,
                  PageScript("link_watch", QString("kqvWatchLinks(%1);").arg(ScriptValue(m_mark))));
        way.Keep(*this);
        // A download that nobody accepts is cancelled; the pane says so.
        connect(profile, &QWebEngineProfile::downloadRequested, this,
                [this](QWebEngineDownloadRequest* download) { Tell("OnDownloadRefused", download->url()); });
        connect(this, &QWebEnginePage::renderProcessTerminated, this, [this](RenderProcessTerminationStatus status) {
            const std::optional<QUrl> reload = m_hangWatch->TakeEnded();
            if (reload && reload->isValid()) {
                m_reloadedForHang = *reload;
                m_reloadStarted = false;
                return load(*reload);
            }
            Tell("OnPageStopped", int(reload                               ? WebPageStop::Unresponsive
                                      : status == KilledTerminationStatus  ? WebPageStop::Killed
                                      : status == CrashedTerminationStatus ? WebPageStop::Crashed
                                                                           : WebPageStop::Ended));
        });
        // Told once the load made again has ended, after what the page before it said has been put away; not at the
        // end of the load that the process held.
        connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
            if (loading.url() != m_reloadedForHang)
                return;
            if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                m_reloadStarted = true;
            else if (std::exchange(m_reloadStarted, false)) {
                m_reloadedForHang.clear();
                Tell("OnUnresponsivePageEnded");
            }
        });
    }

    ~GuardedPage() override;

    // Whether the page goes there, after asking the pane; a link that the pane leaves to the user's click is taken
    // further once the watch has said whether the user clicked it.
    bool Ask(const QUrl& url, NavigationType type, bool isMainFrame)
    {
        int verdict = int(WebVerdict::Refuse);
        if (!m_pane)
            return false;
        if (type == NavigationTypeFormSubmitted)
            QMetaObject::invokeMethod(m_pane, "AcceptFormSubmission", Qt::DirectConnection, Q_RETURN_ARG(int, verdict),
                                      Q_ARG(QUrl, url), Q_ARG(bool, isMainFrame));
        else
            QMetaObject::invokeMethod(m_pane, "AcceptNavigation", Qt::DirectConnection, Q_RETURN_ARG(int, verdict),
                                      Q_ARG(QUrl, url), Q_ARG(bool, type == NavigationTypeLinkClicked),
                                      Q_ARG(bool, isMainFrame));
        if (verdict == int(WebVerdict::IfClicked))
            runJavaScript(PageScript("take_clicked_link"), QWebEngineScript::ApplicationWorld,
                          [pane = QPointer(m_pane), url](const QVariant& clicked) {
                              if (pane)
                                  QMetaObject::invokeMethod(pane, "OnLinkChecked", Q_ARG(QUrl, url),
                                                            Q_ARG(bool, QUrl(clicked.toString()) == url));
                          });
        return verdict == int(WebVerdict::Follow);
    }

    PaneWay* Way() const { return m_way; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return Ask(url, type, isMainFrame);
    }
    QWebEnginePage* createWindow(WebWindowType) override;
    // A page's own complaints go nowhere: the terminal's output is for the terminal.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        if (!message.startsWith(m_mark))
            return;
        const QString said = message.mid(m_mark.size());
        if (!m_pane)
            return;
        for (const auto& [what, slot] :
             {std::pair{kRefusedLink, "OnLinkRefused"}, std::pair{kRefusedForm, "OnFormRefused"},
              std::pair{kFrameLink, "OnLinkClickedInFrame"}, std::pair{kRefusedByPolicy, "OnRequestRefused"}})
            if (said.startsWith(what))
                return (void)QMetaObject::invokeMethod(m_pane, slot, Q_ARG(QUrl, QUrl(said.mid(strlen(what)))));
    }

private:
    QPointer<PaneWay> m_way;
    QString m_mark;
    HangWatch* m_hangWatch = new HangWatch(*this);
    QUrl m_reloadedForHang;
    bool m_reloadStarted = false;
};

// A page opens no windows of its own. What it would open in one is asked for as if the page itself went there: it
// shows in the pane, in the system's browser after the user's click, or nowhere; the page stays as it was, with its
// history. The window itself is never shown. It goes at its first navigation or with the next window, but only once
// the engine is done with it: it is asked to close, and deleted when the engine says that it closes. Until then it
// stays with its opener, which deletes what is left of its windows before itself.
class WindowCatcher : public PanePage {
public:
    WindowCatcher(GuardedPage& opener, QWidget* pane) : PanePage(opener.profile(), pane, &opener), m_opener(&opener)
    {
        if (PaneWay* way = opener.Way())
            way->Keep(*this);
        connect(this, &QWebEnginePage::windowCloseRequested, this, &QObject::deleteLater);
    }

    // Never inside one of the engine's calls to this page: the request waits for the event loop.
    void Close()
    {
        if (m_closing)
            return;
        m_closing = true;
        QMetaObject::invokeMethod(
            this, [this] { triggerAction(RequestClose); }, Qt::QueuedConnection);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && !m_closing && m_opener && m_opener->Ask(url, type, true))
            m_opener->setUrl(url);
        if (isMainFrame)
            Close();
        return false;
    }

private:
    QPointer<GuardedPage> m_opener;
    bool m_closing = false;
};

GuardedPage::~GuardedPage()
{
    qDeleteAll(findChildren<WindowCatcher*>(Qt::FindDirectChildrenOnly));
}

QWebEnginePage* GuardedPage::createWindow(WebWindowType)
{
    for (auto* window : findChildren<WindowCatcher*>(Qt::FindDirectChildrenOnly))
        window->Close();
    return new WindowCatcher(*this, m_pane);
}

// Backspace outside a text field goes back a page, and with Shift forward; in a field it deletes as usual.
class PageInput : public QObject {
public:
    explicit PageInput(QWebEngineView* view) : QObject(view), m_view(view) { Watch(view); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            Watch(static_cast<QChildEvent*>(event)->child());
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Backspace)
            return QObject::eventFilter(watched, event);
        const bool forward = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier;
        m_view->page()->runJavaScript(PageScript("typing"), [view = m_view, forward](const QVariant& typing) {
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

// The engine reads its switches once, as the first pane's browser starts it: from then on it connects through the
// panes' proxy alone, to loopback as well, where the practice sites are and a user's own may be. The proxy goes
// through the user's own proxy in its turn, which the engine no longer sees.
bool RouteThroughSitesProxy()
{
    const quint16 port = sitesProxy.Listen();
    if (port == 0)
        return false;
    // After the engine's, which closes its connections as the application goes.
    qAddPostRoutine([] { sitesProxy.Stop(); });
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", GuardedEngineFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), port));
    return true;
}

} // namespace

extern "C" Q_DECL_EXPORT QWidget* KQV_CreateBrowser(QWidget* parent)
{
    static const bool routed = RouteThroughSitesProxy();
    if (!routed)
        return nullptr;
    auto* view = new QWebEngineView(parent);
    auto* way = new PaneWay(parent, view);
    // The page goes before its profile, as the engine wants.
    QWebEngineProfile* profile = PaneProfile(parent, *way);
    auto* page = new GuardedPage(profile, parent, *way, view);
    profile->setParent(page);
    view->setPage(page);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    new PageInput(view);
    new ScriptRunner(view);
    QObject::connect(view, &QWebEngineView::loadStarted, parent,
                     [parent] { QMetaObject::invokeMethod(parent, "OnLoadStarted"); });
    QObject::connect(view, &QWebEngineView::loadFinished, parent,
                     [parent](bool ok) { QMetaObject::invokeMethod(parent, "OnLoadFinished", Q_ARG(bool, ok)); });
    return view;
}
