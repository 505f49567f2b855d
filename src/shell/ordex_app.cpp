#include "shell/ordex_app.h"

#include "platform/gbk.h"
#include "platform/profile.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace {

constexpr int kMaxBrokerIdLength = 9;
constexpr short kLoginMode = 8;
constexpr uint32_t kVerificationTag = 1;
constexpr char kVerificationText[] = "SUCCESS LOGIN"; // travels with its NUL

} // namespace

uint32_t ParseCaller(const QStringList& arguments)
{
    static const QRegularExpression pattern(R"(^-V\s*(?:0[xX])?([[:xdigit:]]+))");
    return pattern.match(arguments.join(' ')).captured(1).toUInt(nullptr, 16);
}

bool CQxOrdexApp::InitInstance(uint32_t caller)
{
    const bool loggedIn = LogIn(caller != 0);
    if (loggedIn && caller != 0)
        Endpoint::SendCopyData(caller, kVerificationTag, {kVerificationText, sizeof kVerificationText});
    if (!loggedIn || caller != 0) {
        m_library.Uninit();
        return false;
    }
    m_frame = std::make_unique<shell::CMainFrame>(m_installation, m_library);
    m_frame->show();
    m_frame->activateWindow();
    return true;
}

bool CQxOrdexApp::LogIn(bool forVerification) const
{
    const QString connectCfg = m_installation.ConnectCfgPath();
    const QByteArray brokerId = ToGbk(LeftGbk(Profile(connectCfg).Text("UserHost", "QSID", "kqv"), kMaxBrokerIdLength));
    if (!m_library.InitEnvironment(brokerId, QFile::encodeName(m_installation.home),
                                   QFile::encodeName(m_installation.UserDirectory()), QFile::encodeName(connectCfg), 1))
        return false;

    // The terminal's window is in another process; one that is never shown stands in for it. It covers the
    // desktop, so that the login opens in the middle of the screen, as it does over the terminal.
    QWidget owner;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        owner.setGeometry(screen->availableGeometry());
    const login_record nobody{};
    return m_library.Login(kLoginMode, 1, reinterpret_cast<const char*>(&nobody), forVerification ? &owner : nullptr);
}
