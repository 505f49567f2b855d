#include "terminal/info/assist_page.h"

#include "libs/crypto/hash.h"
#include "platform/gbk.h"
#include "platform/profile.h"
#include "platform/web_pane.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/info/info_area.h"
#include "terminal/info/web_view.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/login/login_state.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

namespace {

constexpr int kLongestLink = 499;
constexpr int kLongestUserName = 48;
constexpr char kNewNameLink[] = "HTTP://CMD/NEWNAME/";
constexpr char kDigestPlaceholder[] = "kqv_md5password";
constexpr char kHiddenCharacterRefusal[] = "网页给出的新用户名含有控制、方向或不可见的字符,不能采用.";

// Letters that draw nothing although Unicode counts them as letters or symbols.
constexpr char32_t kBlankLetters[] = {0x115F, 0x1160, 0x2800, 0x3164, 0xFFA0};

// Areas 1 to 3 of the information client, by the page's kind.
int AreaOf(AssistPageKind kind)
{
    return int(kind) - int(AssistPageKind::Info1) + 1;
}

} // namespace

QString ExpandAssistUrl(const QString& address, const QString& user, const QString& password)
{
    QString expanded = address;
    expanded.replace("kqv_username", QString::fromLatin1(QUrl::toPercentEncoding(user)));
    if (expanded.contains(kDigestPlaceholder))
        expanded.replace(kDigestPlaceholder, MD5_Buffer(ToGbk(password)));
    return expanded;
}

QString MakeFormFillScript(const std::vector<assist_form_field>& fields, const QString& user, const QString& password)
{
    QJsonArray list;
    for (size_t n = 0; n < fields.size(); ++n) {
        QString value;
        if (fields[n].type == assist_form_field::TextInput && n < 2)
            value = n == 0 ? user : password;
        list.append(QJsonObject{{"name", fields[n].name}, {"type", int(fields[n].type)}, {"value", value}});
    }
    // By type: 0 a text input, 1 a selection list, 2 the form, which is sent, 3 a button, whose form is sent. The
    // first name that the page lacks, or an element of another kind, ends it.
    return "(function(fields){for(var i=0;i<fields.length;++i){var f=fields[i];"
           "var e=document.getElementsByName(f.name)[0]||document.getElementById(f.name);if(!e)return;"
           "var tag=e.tagName;"
           "if(f.type==0){if(tag!='INPUT')return;e.value=f.value;}"
           "else if(f.type==1){if(tag!='SELECT')return;e.value=f.value;}"
           "else if(f.type==2){if(tag!='FORM')return;e.submit();return;}"
           "else{if(!e.form)return;e.form.submit();return;}}})(" +
           QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)) + ");";
}

bool IsSameOrigin(const QUrl& address, const QUrl& configured)
{
    return address.scheme().compare(configured.scheme(), Qt::CaseInsensitive) == 0 &&
           address.host().compare(configured.host(), Qt::CaseInsensitive) == 0 &&
           address.port(address.scheme() == u"https" ? 443 : 80) ==
               configured.port(configured.scheme() == u"https" ? 443 : 80);
}

bool IsPlainUserName(const QString& name)
{
    const auto plain = [](char32_t c) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format: // direction marks, joiners, tags
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return false;
        default:
            return !QChar::isNonCharacter(c) && std::ranges::find(kBlankLetters, c) == std::end(kBlankLetters) &&
                   !(c >= 0xFE00 && c <= 0xFE0F) && !(c >= 0xE0100 && c <= 0xE01EF); // variation selectors
        }
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        if (!plain(c))
            return false;
    }
    return !name.isEmpty();
}

// Nothing is recorded until the user says yes: the name came from a web page.
void OnUserRegistered(const QString& name)
{
    if (ShowMessageBox(QString("注册成功,您的用户名是 %1.\n是否用这个用户名重新登录?").arg(name), PromptIcon::Question,
                       PromptButtons::YesNo) != Button::Yes)
        return;
    g_connectConfig.userName = name;
    Profile file(ConnectConfigPath());
    file.SetText("USER", "UserName", name);
    if (!file.Save())
        ShowMessageBox("不能保存连接设置 connect.cfg,新用户名只在本次运行中有效.", PromptIcon::Warning);
    g_commands.Run(CMD_CONNECT_SERVER);
}

CAssisWnd::CAssisWnd(const assist_page& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    using enum AssistPageKind;
    setObjectName("assistPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    m_page.url = ExpandAssistUrl(page.url, g_sessionUser, g_sessionPassword);
    if (IsWebPage()) {
        m_pane = new WebPane(this);
        m_pane->SetOffersSystemBrowser(!page.url.contains(kDigestPlaceholder));
        layout->addWidget(m_pane);
        m_pane->onCommandLink = [this](const QUrl& address) { RunCommandLink(address); };
        connect(m_pane, &WebPane::LoadFinished, this, &CAssisWnd::OnLoadFinished);
    } else if (page.kind >= Info1 && page.kind <= Info3) {
        m_area = new CInfoArea(AreaOf(page.kind), this);
        m_area->spiritAnchor = [] { return static_cast<QWidget*>(g_viewRegistry.ActiveView()); };
        layout->addWidget(m_area);
    }
    setAutoFillBackground(true);
    g_drawKit.FollowScheme(this, [this] { ApplyColors(); });
}

// The trading page has the colour of the dialogs, as an order module's window on it would; the others the chart's.
void CAssisWnd::ApplyColors()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, m_page.kind == AssistPageKind::Trading
                                           ? QApplication::palette().color(QPalette::Button)
                                           : SchemeColor(ColorSlot::Background));
    setPalette(palette);
    if (m_area)
        m_area->ApplyColors();
}

bool CAssisWnd::IsWebPage() const
{
    using enum AssistPageKind;
    return (m_page.kind == Web || m_page.kind == WebWithLogin || m_page.kind == Registration) && !m_page.url.isEmpty();
}

void CAssisWnd::showEvent(QShowEvent*)
{
    ShowOnce();
}

// A web page loads, and an information page asks for its first column, the first time that it is seen.
void CAssisWnd::ShowOnce()
{
    if (m_shown)
        return;
    m_shown = true;
    if (m_area)
        m_area->ShowFunction(kInfoStartFunction);
    if (!m_pane)
        return;
    m_fillPending = m_page.kind == AssistPageKind::WebWithLogin && !g_isGuest;
    m_pane->Navigate(QUrl(m_page.url));
}

void CAssisWnd::OnPageSelected()
{
    if (m_shown && m_pane && m_page.reloadsWhenSelected)
        m_pane->Reload();
    else
        ShowOnce();
}

// The login form is filled once, and only on the configured page's own site, wherever redirects led.
void CAssisWnd::OnLoadFinished()
{
    if (!std::exchange(m_fillPending, false) || g_isGuest)
        return;
    if (IsSameOrigin(m_pane->CurrentAddress(), QUrl(m_page.url)))
        m_pane->RunScript(MakeFormFillScript(m_page.fields, g_sessionUser, g_sessionPassword));
}

void CAssisWnd::RunCommandLink(const QUrl& address)
{
    const QString link = address.toString(QUrl::FullyEncoded);
    if (link.size() > kLongestLink)
        return;
    const QString upper = link.toUpper();
    if (upper.startsWith(kNewNameLink)) {
        if (m_page.kind != AssistPageKind::Registration)
            return;
        const QString name = LeftGbk(
            QUrl::fromPercentEncoding(upper.mid(int(strlen(kNewNameLink))).toLatin1()).trimmed(), kLongestUserName);
        if (name.isEmpty() || name.contains(u'/'))
            return;
        QMetaObject::invokeMethod(
            this,
            [name] {
                if (IsPlainUserName(name))
                    OnUserRegistered(name);
                else
                    ShowMessageBox(kHiddenCharacterRefusal, PromptIcon::Warning);
            },
            Qt::QueuedConnection);
    } else if (const StockIndex stock = StockOfCommandLink(address); stock != kNoStock) {
        QMetaObject::invokeMethod(
            this, [stock] { JumpToStock(stock); }, Qt::QueuedConnection);
    }
}

MsgResult CAssisWnd::ProcessMsg(int message, MsgParam, MsgParam)
{
    switch (message) {
    case UM_PAGE_SELECTED: OnPageSelected(); return 1;
    case UM_ASSIST_SHOW:
        if (isVisible())
            ShowOnce();
        return 1;
    case UM_ASSIST_BACK:
        if (m_pane)
            m_pane->Back();
        return 1;
    case UM_ASSIST_FORWARD:
        if (m_pane)
            m_pane->Forward();
        return 1;
    case UM_ASSIST_RELOAD:
        if (m_pane && m_page.kind != AssistPageKind::Registration)
            m_pane->Navigate(QUrl(m_page.url));
        return 1;
    default: return 0; // the quick orders have no trading page here
    }
}
