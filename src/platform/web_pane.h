// A web page inside a window. The browser is a module loaded at first use, so no program pays for it at start-up.
#pragma once

#include <QUrl>
#include <QWidget>

// Call before the application object is made.
void PrepareForWebPanes();

// Without the module, the pane says so and offers the system's browser.
class WebPane : public QWidget {
    Q_OBJECT
public:
    explicit WebPane(QWidget* parent = nullptr);

    // An http or https address, or a local file. The page loads once the pane is shown.
    void Navigate(const QUrl& address);
    QUrl Address() const { return m_address; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Load();
    QWidget* CreateBrowser();
    QWidget* CreateApology();

    QUrl m_address;
    QWidget* m_content = nullptr;
    bool m_loaded = true;
};
