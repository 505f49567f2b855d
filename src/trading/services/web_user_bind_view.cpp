#include "trading/services/web_user_bind_view.h"

#include "libs/codecs/base64.h"
#include "libs/crypto/hash.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/gbk.h"
#include "platform/wait.h"
#include "trading/controls/safe_edit.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_dialog.h"
#include "trading/session/answers/xml_reader.h"
#include "trading/session/environment.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

namespace {

constexpr int kDigestedLength = 32;
constexpr int kFieldWidth = 200;
constexpr char kNotFoundText[] = "不能找到网页文件.";

} // namespace

QString WebPasswordDigest(const sealed_password& password)
{
    const UnsealedPassword plain(password);
    return CBase64::Encode(MD5_Buffer(plain.Bytes().first(std::min<qsizetype>(plain.Bytes().size(), kDigestedLength)))
                               .toUpper()
                               .toLatin1());
}

QString WebBindingAddress(const website_binding& site, const QString& user, const QString& digest, int branch,
                          const QString& account)
{
    return site.registerUrl + Format("%s=%s&%s=%s&%s=%s&%s=%s", site.userName,
                                     QString::fromLatin1(ToGbk(user).toPercentEncoding()), site.password, digest,
                                     site.branch, QString::number(branch), site.userId, account);
}

CWebUserBindView::CWebUserBindView(PageId id)
    : CTradeView(id), m_user(new QLineEdit(this)), m_password(new CSafeEdit(this)),
      m_submit(MakeTradeButton("提交申请", "submit", this, [this] { Submit(); }))
{
    m_user->setObjectName("webUser");
    m_password->setObjectName("webPassword");
    m_password->SetLimits(sealed_password::kMaxLength, CharClass::Any);
    for (QWidget* edit : std::initializer_list<QWidget*>{m_user, m_password})
        edit->setFixedWidth(kFieldWidth);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->addWidget(new QLabel("网站注册用户名称:", this), 0, 0);
    grid->addWidget(m_user, 0, 1);
    grid->addWidget(new QLabel("网站注册用户密码:", this), 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(m_submit, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->addLayout(grid);
    column->addStretch();
    ChainFields({m_user, m_password}, [this] { Submit(); }, {Qt::Key_Tab});
}

void CWebUserBindView::EnableActions(bool enable)
{
    m_submit->setEnabled(enable);
}

void CWebUserBindView::ResetInput(bool, bool)
{
    m_user->clear();
    m_password->Clear();
}

MsgResult CWebUserBindView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message == UM_PAGE_ACTIVATED && !IsRequestBusy()) {
        ResetInput(false, true);
        m_user->setFocus();
        return 0;
    }
    return CTradeView::ProcessMsg(message, wParam, lParam);
}

void CWebUserBindView::Submit()
{
    if (!m_submit->isEnabled())
        return;
    const CTradeSession& session = CurrentSession();
    const QString address =
        WebBindingAddress(g_serverOptions.website, m_user->text(), WebPasswordDigest(m_password->GetSealedText()),
                          session.branch_no, session.account);
    const QPointer self(this);
    m_submit->setEnabled(false);
    setCursor(Qt::WaitCursor);
    const QString text = Exchange(address);
    if (!self)
        return;
    TradeMessageBox(text);
    if (!self)
        return;
    unsetCursor();
    m_submit->setEnabled(true);
    m_user->setFocus();
}

QString CWebUserBindView::Exchange(const QString& address)
{
    const QUrl url = QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
    // Only a web address: the centre's setting must not open a local file.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty())
        return kNotFoundText;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(int(std::chrono::milliseconds(kTimeLimit).count()));
    QPointer<QNetworkReply> reply = manager.get(request);
    const QPointer self(this);
    WaitUntil([&] { return !reply || reply->isFinished() || !self; }, kTimeLimit);
    if (!reply || !reply->isFinished()) {
        if (reply)
            reply->abort();
        return kNotFoundText;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return kNotFoundText;
    if (status.toInt() < 200 || status.toInt() > 299)
        return Format("打开网页文件出错,错误码:%d", status.toInt());

    QByteArray body;
    while (reply->bytesAvailable() > 0) {
        QByteArray line = reply->readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        body += line + "\r\n";
    }
    const QString path = TradeCacheDir() + CurrentSession().account + ".xml";
    if (!SaveFile(path, body))
        return "本地文件" + path + "保存出错.";
    CXmlReader reader;
    const xml_node* ret = reader.LoadFile(path) ? reader.FindPath("/verify/ret/") : nullptr;
    const std::optional<QString> code = ret ? CXmlReader::FindAttribute(*ret, "code") : std::nullopt;
    const std::optional<QString> message = ret ? CXmlReader::FindAttribute(*ret, "msg") : std::nullopt;
    if (!code || !message)
        return "数据格式返回不正确,xml解析失败!";
    return *message;
}
