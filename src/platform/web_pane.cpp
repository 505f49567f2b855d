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

QString webModule;

constexpr char kOtherScheme[] = "没有打开 %1:网页里只能打开 http 或 https 网址.";
constexpr char kScriptLink[] = "没有执行这个 javascript 链接:网页里只能打开 http 或 https 网址.";
constexpr char kUnclickedCommand[] = "没有执行 %1:网页未经点击要执行终端的功能.";
constexpr char kFrameCommand[] = "没有执行 %1:网页框架里的链接不能执行终端的功能.";
constexpr char kNoCommands[] = "没有执行 %1:这里不能执行终端的功能.";
constexpr char kCommandNotPage[] = "没有打开 %1:它不是网页,而是终端的功能.";
constexpr char kUnclickedDeparture[] = "没有打开 %1:网页要自行转到别的网站.";
constexpr char kOutsideFolder[] = "没有打开 %1:本地网页只能打开它所在文件夹里的文件.";
// A form goes where its page says, whoever sent it, and takes along what was typed into it.
constexpr char kScriptForm[] = "没有执行这个 javascript 表单:网页里只能打开 http 或 https 网址.";
constexpr char kFormOtherScheme[] = "没有提交表单到 %1:网页里只能打开 http 或 https 网址.";
constexpr char kFormCommand[] = "没有执行 %1:表单不能执行终端的功能.";
constexpr char kFormDeparture[] = "没有提交表单到 %1:表单里填写的内容只能送到本网站.";
constexpr char kFormOutsideFolder[] = "没有提交表单到 %1:本地网页只能打开它所在文件夹里的文件.";
constexpr char kDownload[] = "没有下载 %1:网页里不能下载文件.";
constexpr char kOtherSite[] = "没有连接 %1:网页只能与本网站通信.";
constexpr char kRedirected[] = "没有连接 %1 转去的网站:网页只能与本网站通信.";
constexpr char kPageAlert[] = "网页提示:%1";
constexpr char kPageConfirm[] = "网页要求确认“%1”:这里不回答网页的询问,按取消处理.";
constexpr char kPagePrompt[] = "网页要求输入“%1”:这里不回答网页的询问,按取消处理.";
constexpr char kPermission[] = "没有让网页使用%1:网页里不能使用这些设备和功能.";
constexpr char kLoginRequired[] = "没有登录 %1:网站要求用户名和密码,网页里不能输入.";
constexpr char kUntrustedCertificate[] = "没有连接 %1:网站的证书不可信.";
constexpr char kPageKilled[] = "网页已停止:显示它的进程被终止了(也许是内存不足).";
constexpr char kPageCrashed[] = "网页已停止:显示它的进程崩溃了.";
constexpr char kPageEnded[] = "网页已停止:显示它的进程意外结束了.";
constexpr char kPageUnresponsive[] = "网页已停止:它没有响应,已被结束.";
constexpr char kUnresponsiveEnded[] = "没有响应的网页已被结束.";
constexpr char kReopenHint[] = "点击“重新打开”再次打开这个网页.";
// The notices that the pane shows at once, the newest last: enough for the refusals that come together.
constexpr int kShownNotices = 6;

bool IsWebScheme(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

// A text as a notice shows it: on one line, whole, but never so long that it fills the pane.
QString Shown(const QString& text)
{
    constexpr int kLongestShown = 120;
    const QString line = text.simplified();
    return line.size() > kLongestShown ? line.left(kLongestShown) + "…" : line;
}

QString Shown(const QUrl& address)
{
    return Shown(address.toDisplayString());
}

// Where a request went, without what it carried: the same words for each of a page's attempts.
QString ShownSite(const QUrl& address)
{
    return address.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toDisplayString();
}

} // namespace

bool IsCommandAddress(const QUrl& address)
{
    return IsWebScheme(address) && CanonicalHost(address.host()) == u"cmd";
}

void SetWebModule(const QString& path)
{
    webModule = path;
}

void PrepareForWebPanes()
{
    // The engine reports its OpenGL set-up, a screenful of lines, at the first page of every run. QT_LOGGING_RULES
    // still brings it back.
    QLoggingCategory::setFilterRules("qt.webenginecontext.info=false");
    // The browser refuses to start its sandbox as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

WebPane::WebPane(QWidget* parent) : QWidget(parent), m_notice(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    m_notice->setObjectName("webNotice");
    m_notice->setWordWrap(true);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setContentsMargins(6, 3, 6, 3);
    m_notice->setBackgroundRole(QPalette::ToolTipBase);
    m_notice->setForegroundRole(QPalette::ToolTipText);
    m_notice->setAutoFillBackground(true);
    m_notice->setToolTip("点击此处关闭这条提示");
    m_notice->installEventFilter(this);
    m_notice->hide();
}

// A click on the notice puts it away.
bool WebPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_notice && event->type() == QEvent::MouseButtonRelease)
        Say({});
    return QWidget::eventFilter(watched, event);
}

void WebPane::Navigate(const QUrl& address)
{
    if (!address.isLocalFile() && !IsWebAddress(address.toString()))
        return;
    m_told.clear();
    Say({});
    if (IsCommandAddress(address))
        return Say(QString(onCommandLink ? kCommandNotPage : kNoCommands).arg(Shown(address)));
    m_address = address;
    m_site = PageSite(address);
    // What the browser's way out admits for the pane: see SiteProxy.
    setProperty("site", address);
    m_loaded = false;
    if (isVisible())
        Load();
}

WebPane::~WebPane()
{
    delete m_content;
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

void WebPane::OnLoadStarted()
{
    if (m_stopped)
        m_stopped->hide();
}

void WebPane::OnPageDialog(int dialog, const QString& text)
{
    const char* notice = WebDialog(dialog) == WebDialog::Alert     ? kPageAlert
                         : WebDialog(dialog) == WebDialog::Confirm ? kPageConfirm
                                                                   : kPagePrompt;
    Say(QString(notice).arg(Shown(text)));
}

void WebPane::OnPermissionRefused(const QString& what)
{
    SayOnce(QString(kPermission).arg(what));
}

void WebPane::OnLoginRequired(const QUrl& address)
{
    SayOnce(QString(kLoginRequired).arg(ShownSite(address)));
}

void WebPane::OnCertificateRefused(const QUrl& address)
{
    SayOnce(QString(kUntrustedCertificate).arg(ShownSite(address)));
}

void WebPane::OnPageStopped(int stop)
{
    using enum WebPageStop;
    ShowStopped(WebPageStop(stop) == Killed         ? kPageKilled
                : WebPageStop(stop) == Crashed      ? kPageCrashed
                : WebPageStop(stop) == Unresponsive ? kPageUnresponsive
                                                    : kPageEnded);
}

void WebPane::OnUnresponsivePageEnded()
{
    Say(kUnresponsiveEnded);
}

// Over the whole page, which the engine leaves grey; the pane's notices stay above it.
void WebPane::ShowStopped(const QString& reason)
{
    if (!m_stopped) {
        m_stopped = new QWidget(this);
        m_stopped->setObjectName("pageStopped");
        m_stopped->setAutoFillBackground(true);
        m_stoppedReason = new QLabel;
        m_stoppedReason->setTextFormat(Qt::PlainText);
        m_stoppedReason->setWordWrap(true);
        m_stoppedReason->setAlignment(Qt::AlignCenter);
        auto* reopen = new QPushButton("重新打开");
        reopen->setObjectName("reopenPage");
        connect(reopen, &QPushButton::clicked, this, [this] { Reload(); });
        auto* column = new QVBoxLayout(m_stopped);
        column->addStretch();
        column->addWidget(m_stoppedReason);
        column->addWidget(reopen, 0, Qt::AlignHCenter);
        column->addStretch();
    }
    m_stoppedReason->setText(reason + '\n' + kReopenHint);
    m_stopped->setGeometry(rect());
    m_stopped->show();
    m_stopped->raise();
    m_notice->raise();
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

QString WebPane::Notice() const
{
    return m_shown.isEmpty() ? QString() : m_shown.last();
}

void WebPane::Say(const QString& notice)
{
    if (notice.isEmpty())
        m_shown.clear();
    else {
        m_shown.removeAll(notice);
        m_shown << notice;
        if (m_shown.size() > kShownNotices)
            m_shown.removeFirst();
    }
    m_notice->setVisible(!m_shown.isEmpty());
    PlaceNotice();
}

void WebPane::SayOnce(const QString& notice)
{
    if (m_told.contains(notice))
        return;
    m_told << notice;
    Say(notice);
}

// Over the foot of the page, so that the page never moves under the user's pointer when a notice comes or goes; on
// half of it at most, with the newest notices that fit there, so that a small pane still shows its page.
void WebPane::PlaceNotice()
{
    for (qsizetype first = 0; first < m_shown.size(); ++first) {
        m_notice->setText(m_shown.sliced(first).join('\n'));
        if (m_notice->heightForWidth(width()) <= this->height() / 2)
            break;
    }
    if (m_shown.isEmpty())
        m_notice->clear();
    const int height = m_notice->heightForWidth(width());
    m_notice->setGeometry(0, this->height() - height, width(), height);
    m_notice->raise();
}

void WebPane::resizeEvent(QResizeEvent*)
{
    if (m_stopped)
        m_stopped->setGeometry(rect());
    PlaceNotice();
}

bool WebPane::IsOnSite(const QUrl& address) const
{
    return m_site.Reaches(address);
}

int WebPane::AcceptNavigation(const QUrl& address, bool linkClicked, bool mainFrame)
{
    return int(Decide(address, linkClicked ? Navigation::Link : Navigation::Other, mainFrame));
}

int WebPane::AcceptFormSubmission(const QUrl& address, bool mainFrame)
{
    return int(Decide(address, Navigation::Form, mainFrame));
}

WebVerdict WebPane::Decide(const QUrl& address, Navigation navigation, bool mainFrame)
{
    const bool form = navigation == Navigation::Form;
    const auto refuse = [&](const char* notice) {
        Say(QString(notice).arg(Shown(address)));
        return WebVerdict::Refuse;
    };
    // A local page may lead to other local files; a page from the net may not.
    if (!IsWebScheme(address) && !(address.isLocalFile() && m_address.isLocalFile())) {
        if (mainFrame)
            Say(QString(form ? kFormOtherScheme : kOtherScheme).arg(Shown(address)));
        return WebVerdict::Refuse;
    }
    // Only to those of its own site, though, in any frame: a page that was put on the disk does not show the user's
    // other files.
    if (address.isLocalFile() && !IsOnSite(address))
        return refuse(form ? kFormOutsideFolder : kOutsideFolder);
    // The user's click that led into a frame is told as his, once.
    const bool clickedInFrame = !mainFrame && address == m_clickedInFrame;
    if (!mainFrame)
        m_clickedInFrame.clear();
    if (IsCommandAddress(address)) {
        if (!onCommandLink)
            return refuse(kNoCommands);
        if (mainFrame && navigation == Navigation::Link && IsOnSite(CurrentAddress()))
            return WebVerdict::IfClicked;
        return refuse(form ? kFormCommand : clickedInFrame ? kFrameCommand : kUnclickedCommand);
    }
    if (IsOnSite(address)) {
        if (mainFrame) {
            m_told.clear();
            Say({});
        }
        return WebVerdict::Follow;
    }
    // What was typed into a form goes to the site only, from whichever frame.
    if (form)
        return refuse(kFormDeparture);
    if (!mainFrame) {
        SayOnce(QString(kOtherSite).arg(ShownSite(address)));
        return WebVerdict::Refuse;
    }
    if (navigation == Navigation::Link)
        return WebVerdict::IfClicked;
    return refuse(kUnclickedDeparture);
}

bool WebPane::AcceptRequest(const QUrl& address)
{
    if (address.isLocalFile())
        return IsOnSite(address);
    // Never looked up: there is no such host.
    if (IsCommandAddress(address))
        return false;
    if (IsOnSite(address))
        return true;
    SayOnce(QString(kOtherSite).arg(ShownSite(address)));
    return false;
}

void WebPane::OnRequestRefused(const QUrl& address)
{
    if (IsWebScheme(address))
        SayOnce(QString(IsOnSite(address) ? kRedirected : kOtherSite).arg(ShownSite(address)));
}

void WebPane::OnLinkChecked(const QUrl& address, bool clickedByUser)
{
    const bool command = IsCommandAddress(address);
    if (!clickedByUser)
        Say(QString(command ? kUnclickedCommand : kUnclickedDeparture).arg(Shown(address)));
    else if (command) {
        // What the page said before is not what the user's command then shows.
        Say({});
        if (onCommandLink)
            onCommandLink(QUrl("http://cmd" + address.path(QUrl::FullyEncoded) +
                               (address.hasQuery() ? "?" + address.query(QUrl::FullyEncoded) : QString())));
    } else if (OpenWebAddress(address.toString()))
        Say(QString("%1 不在本网站上,已在系统的浏览器中打开.").arg(Shown(address)));
    else
        Say(QString("没有打开 %1:它不在本网站上,而系统没有可用的浏览器.").arg(Shown(address)));
}

void WebPane::OnDownloadRefused(const QUrl& address)
{
    Say(QString(kDownload).arg(Shown(address)));
}

void WebPane::OnLinkRefused(const QUrl& address)
{
    if (address.scheme().compare("javascript", Qt::CaseInsensitive) == 0)
        Say(kScriptLink);
    else
        Say(QString(kOtherScheme).arg(Shown(address)));
}

void WebPane::OnFormRefused(const QUrl& address)
{
    if (address.scheme().compare("javascript", Qt::CaseInsensitive) == 0)
        Say(kScriptForm);
    else
        Say(QString(kFormOtherScheme).arg(Shown(address)));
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
        m_notice->raise();
    }
    m_content->setProperty("url", m_address);
    m_loaded = true;
}

QWidget* WebPane::CreateBrowser()
{
    const QString path = webModule.isEmpty() ? ProgramDirectory() + "webpane.so" : webModule;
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
        if (!(m_address.isLocalFile() ? OpenFile(m_address.toLocalFile()) : OpenWebAddress(m_address.toString())))
            Say(QString("没有打开 %1:系统没有可用的浏览器.").arg(Shown(m_address)));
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
