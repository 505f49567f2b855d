// A web page inside a window. The browser is a module loaded at first use, so no program pays for it at start-up.
#pragma once

#include <QUrl>
#include <QWidget>

// Call before the application object is made.
void PrepareForWebPanes();

#include <functional>

// Without the module, the pane says so and offers the system's browser. Pages raise no dialogs, offer no context
// menu, and cannot close the window.
class WebPane : public QWidget {
    Q_OBJECT
public:
    explicit WebPane(QWidget* parent = nullptr);

    // An http or https address, or a local file. The page loads once the pane is shown.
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

    // Asked before the page goes anywhere, links, forms and scripts alike; false keeps it where it is. Addresses
    // other than http and https are refused before it is asked, and local files unless a local page was navigated to.
    std::function<bool(const QUrl&)> onNavigate;
    // By the browser.
    Q_INVOKABLE bool AcceptNavigation(const QUrl& address);
    Q_INVOKABLE void OnLoadFinished(bool ok) { emit LoadFinished(ok); }

signals:
    void LoadFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Load();
    void Invoke(const char* slot);
    QWidget* CreateBrowser();
    QWidget* CreateApology();

    QUrl m_address;
    QWidget* m_content = nullptr;
    bool m_loaded = true;
    bool m_offersSystemBrowser = true;
};
