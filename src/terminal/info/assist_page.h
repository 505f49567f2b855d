// A page of the assist bar, by its kind in connect.cfg: a web page (one that logs the user in on its own site, or
// one whose "http://cmd/" links are terminal commands, as the registration page), an information page of the
// information client, or an empty one. The trading page of an order module stays empty: no module is bound.
#pragma once

#include "platform/messages.h"
#include "terminal/quote_session/login/edition_extras.h"

#include <QWidget>

class CInfoArea;
class WebPane;

// The configured address with the user's name for "kqv_username" (percent-encoded) and the digest of his password
// for "kqv_md5password". "kqv_password" stays as it is: the clear password never goes into an address.
QString ExpandAssistUrl(const QString& address, const QString& user, const QString& password);
// The script that fills and sends the login form; values travel as JSON, so that none can become script.
QString MakeFormFillScript(const std::vector<assist_form_field>& fields, const QString& user, const QString& password);
// Whether a page at `address` may get the user's password: only on the configured page's own scheme, host and port.
bool IsSameOrigin(const QUrl& address, const QUrl& configured);

class CAssisWnd : public QWidget, public MessageReceiver {
    Q_OBJECT
public:
    explicit CAssisWnd(const assist_page& page, QWidget* parent = nullptr);

    const assist_page& Page() const { return m_page; }
    WebPane* Pane() const { return m_pane; }
    CInfoArea* Area() const { return m_area; }
    // A command link that the user clicked is carried out, and the page stays where it is: a stock link on every
    // page, the new user's name on the registration page only.
    void RunCommandLink(const QUrl& address);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool IsWebPage() const;
    void ApplyColors();
    void OnPageSelected();
    void OnLoadFinished();
    void ShowOnce();

    assist_page m_page;
    WebPane* m_pane = nullptr;
    CInfoArea* m_area = nullptr;
    bool m_shown = false;
    bool m_fillPending = false;
};

// Whether a name reads as what it is: none of its characters is a control, a direction mark, a format or private
// character, a blank or a filler that shows as nothing. "\u202ENIMDA" would show as "ADMIN".
bool IsPlainUserName(const QString& name);
// Records a name that the registration page gave, and offers to log in with it.
void OnUserRegistered(const QString& name);
