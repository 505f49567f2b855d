// A web page inside a window. The browser is a module loaded at first use, so no program pays for it at start-up.
#pragma once

#include "platform/page_site.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

// Call before the application object is made.
void PrepareForWebPanes();
// For tests, which do not run from the programs' directory: the browser module that the panes load.
void SetWebModule(const QString& path);

class QLabel;

// The answer to the browser's question before a navigation.
enum class WebVerdict : int {
    Follow,
    Refuse,
    IfClicked, // refused in the pane; the browser then tells OnLinkChecked whether the user clicked it
};

// A dialog that a page's script raised.
enum class WebDialog : int { Alert, Confirm, Prompt };

// Why the browser's process for a page is gone: it ended by itself, crashed, was killed (also for want of memory), or
// was ended by the pane because the page did not answer while the pane waited for a load, and then again as that load
// was made once more.
enum class WebPageStop : int { Ended, Crashed, Killed, Unresponsive };

// "http://cmd/...": an address that stands for a function of the program rather than a page; so are its https form and
// the host's form with a final dot, which name the same host.
bool IsCommandAddress(const QUrl& address);

// Without the module, the pane says so and offers the system's browser. Pages raise no dialogs, offer no context
// menu, and cannot close the window. Nothing of a page answers for the user: a navigation that the user or the
// program asks for always goes, also from a page that would rather stay, and what a page asks (a dialog, a device or
// a right, a login of its site) is refused with a notice that says so.
class WebPane : public QWidget {
    Q_OBJECT
public:
    explicit WebPane(QWidget* parent = nullptr);
    // The browser goes first, while the pane that its pages ask is still whole.
    ~WebPane() override;

    // An http or https address, or a local file. The page loads once the pane is shown. Its site (PageSite) is then
    // all that the pane's pages may reach; the pane's property "site" is the address, for the browser.
    void Navigate(const QUrl& address);
    QUrl Address() const { return m_address; }
    // Where the page is now, after its links and redirects.
    QUrl CurrentAddress() const;
    // Off for an address that carries a credential, which the system's browser would show and keep.
    void SetOffersSystemBrowser(bool offers) { m_offersSystemBrowser = offers; }
    // Runs a script in the page that is loaded. Nothing happens without the browser.
    void RunScript(const QString& script);
    // They do nothing while no page is loaded.
    void Back();
    void Forward();
    void Stop();
    void Reload();

    // The pane never loads a command address, nor looks up its host; it calls onCommandLink, with the address as
    // "http://cmd/...", only when the user himself clicked the link, or pressed a key on the link that his own Tab
    // moved to, in the main frame of a page of the site, and the link shows there. A script, a frame, a form or a
    // redirect that goes there does nothing but say so; so does every command address where there is no
    // onCommandLink.
    std::function<void(const QUrl&)> onCommandLink;

    // What the pane says of the last address that it refused or sent elsewhere; empty when there is none. The pane
    // shows the last few of them, one a line.
    QString Notice() const;

    // By the browser, before the page or one of its frames goes anywhere. The site is the host of the address that
    // the pane was told to show, or for a local page its folder and the folders beneath it: its pages are followed
    // in every frame. A link to another site opens in the system's browser, but only once the browser has answered
    // OnLinkChecked that the user clicked it; nothing else leaves the site. Addresses other than http and https are
    // refused, and local files other than those of a local page's site.
    Q_INVOKABLE int AcceptNavigation(const QUrl& address, bool linkClicked, bool mainFrame);
    // The same for a form that is being sent, by the user or by the page's script: it may not leave the site, and
    // never runs a command.
    Q_INVOKABLE int AcceptFormSubmission(const QUrl& address, bool mainFrame);
    // By the browser, before anything of the pane's pages and their workers goes out, whatever it is and whenever: only
    // to the site. Each other site is told once for each page.
    Q_INVOKABLE bool AcceptRequest(const QUrl& address);
    // What the site's policy in the page refused to load: an address of another site, or one of its own that would
    // have been redirected to another.
    Q_INVOKABLE void OnRequestRefused(const QUrl& address);
    // Whether the address that AcceptNavigation answered with WebVerdict::IfClicked is the link that the user
    // clicked last in the main frame.
    Q_INVOKABLE void OnLinkChecked(const QUrl& address, bool clickedByUser);
    // A link, or a form, to another scheme that the browser stopped in the page itself; of a "javascript:" one only
    // its scheme.
    Q_INVOKABLE void OnLinkRefused(const QUrl& address);
    Q_INVOKABLE void OnFormRefused(const QUrl& address);
    // The user clicked a link that would show in a frame rather than in the page itself: what it asks for next is
    // told as his.
    Q_INVOKABLE void OnLinkClickedInFrame(const QUrl& address) { m_clickedInFrame = address; }
    // A file that the page offered to download, which the pane does not.
    Q_INVOKABLE void OnDownloadRefused(const QUrl& address);
    Q_INVOKABLE void OnLoadFinished(bool ok) { emit LoadFinished(ok); }
    Q_INVOKABLE void OnLoadStarted();
    // A WebDialog of the page's, with its text: an alert is shown, a question refused.
    Q_INVOKABLE void OnPageDialog(int dialog, const QString& text);
    // What the page asked to use, in words, which the pane refused.
    Q_INVOKABLE void OnPermissionRefused(const QString& what);
    // The site asked for a user name and password, which the pane does not give: the page shows the site's refusal.
    Q_INVOKABLE void OnLoginRequired(const QUrl& address);
    Q_INVOKABLE void OnCertificateRefused(const QUrl& address);
    // The page's process is gone (a WebPageStop): the pane says so over the page, with a button that opens it again.
    Q_INVOKABLE void OnPageStopped(int stop);
    // The browser ended a page that did not answer, and the load that it held has been made again: a notice says so.
    Q_INVOKABLE void OnUnresponsivePageEnded();

signals:
    void LoadFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Navigation { Link, Form, Other };
    WebVerdict Decide(const QUrl& address, Navigation navigation, bool mainFrame);
    void Load();
    void Invoke(const char* slot);
    bool IsOnSite(const QUrl& address) const;
    // Adds a notice to those shown; an empty one puts them all away.
    void Say(const QString& notice);
    // Once for each page: what is held again and again, such as a picture for every key, is told once.
    void SayOnce(const QString& notice);
    void PlaceNotice();
    QWidget* CreateBrowser();
    QWidget* CreateApology();
    void ShowStopped(const QString& reason);

    QUrl m_address;
    PageSite m_site;
    QWidget* m_content = nullptr;
    QLabel* m_notice;
    QWidget* m_stopped = nullptr;
    QLabel* m_stoppedReason = nullptr;
    bool m_loaded = true;
    QStringList m_shown;
    QStringList m_told;
    QUrl m_clickedInFrame;
    bool m_offersSystemBrowser = true;
};
