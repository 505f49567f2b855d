#include "support/trading/trading_fixture.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "trading/session/host_link.h"
#include "trading/session/messages.h"
#include "trading/session/settings/trade_settings.h"

#include <stdexcept>

namespace {

void Require(const QString& failure)
{
    if (!failure.isEmpty())
        throw std::runtime_error("The login failed: " + failure.toStdString());
}

} // namespace

void SetIni(const QString& path, const QString& section, const QString& key, const QString& value)
{
    Profile file(path);
    file.SetText(section, key, value);
    ASSERT_TRUE(file.Save()) << path;
}

login_form FormFor(const QString& account, const QByteArray& password)
{
    return {.credentials = {.account = account, .password = SealPasswordCopy(password)}};
}

TradingFixture::TradingFixture()
{
    LayOutInstallation();
    EXPECT_TRUE(m_centre.Start());
    InitEnvironment();
    ListCentres({m_centre.Port()});
    SetIni(TradeSettingsPath(), "Other", "CHECKPWD", "0");
}

TradingFixture::~TradingFixture()
{
    g_hostEventFn = nullptr;
    g_hostQuoteFn = nullptr;
    UninitTradeEnvironment();
    m_centre.Stop();
    DeliverEvents();
}

void TradingFixture::InitEnvironment(bool shellMode)
{
    const QString home = TestDirectory();
    EXPECT_TRUE(InitTradeEnvironment({"kqv", home, home + "T0002/", home + "connect.cfg", shellMode}));
}

void TradingFixture::ListCentres(const std::vector<quint16>& ports)
{
    Profile file(g_connectCfgPath);
    file.SetInt("WTHOST", "HostNum", int(ports.size()));
    for (size_t n = 1; n <= ports.size(); ++n) {
        file.SetText("WTHOST", Format("HostName%02d", n), Format("模拟交易中心%d", n));
        file.SetText("WTHOST", Format("IPAddress%02d", n), "127.0.0.1");
        file.SetInt("WTHOST", Format("Port%02d", n), ports[n - 1]);
    }
    EXPECT_TRUE(file.Save());
}

void TradingFixture::LogIn(const QString& account)
{
    Require(TryLogIn(FormFor(account)));
}

int TradingFixture::AddAccount(const QString& account)
{
    const int slot = FindFreeSlot().value();
    Require(TryLogIn(FormFor(account), LoginStyle::AddAccount));
    return slot;
}

QString TradingFixture::TryLogIn(const login_form& form, LoginStyle style)
{
    if (style != LoginStyle::AddAccount)
        PrepareTradeLogin();
    std::optional<QString> outcome;
    CLoginSequence login(FindFreeSlot().value(), style);
    QObject::connect(&login, &CLoginSequence::Succeeded, [&] { outcome = QString(); });
    QObject::connect(&login, &CLoginSequence::Failed, [&](const QString& text) { outcome = text; });
    login.Start(form);
    if (!Eventually([&] { return outcome.has_value(); }))
        return "The login never ended";
    if (outcome->isEmpty() && style != LoginStyle::AddAccount)
        LoadServerOptions();
    return *outcome;
}

MsgResult RecordingPage::ProcessMsg(int message, MsgParam, MsgParam)
{
    messages.push_back(message);
    if (message == UM_ANSWER_ARRIVED) {
        // A copy: what onAnswer sends next replaces the requester's answer.
        const trade_answer answer = g_requester.Answer(); // NOLINT(performance-unnecessary-copy-initialization)
        answers.push_back(answer);
        if (onAnswer)
            onAnswer(answer);
    }
    return 0;
}

bool RecordingPage::WaitForAnswers(size_t count) const
{
    return Eventually([&] { return answers.size() >= count; });
}

bool RecordingPage::WaitForMessage(int message) const
{
    return Eventually([&] { return std::ranges::count(messages, message) > 0; });
}
