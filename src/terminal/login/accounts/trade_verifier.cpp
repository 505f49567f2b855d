#include "terminal/login/accounts/trade_verifier.h"

#include "platform/desktop.h"
#include "platform/format.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/text.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/quote_session/login/trade_verification.h"
#include "terminal/workspace/launching.h"

#include <QDir>

namespace {

constexpr uint32_t kReportTag = 1;

// The modules below are set up once, and stay loaded.
bool BindTradeUserLibrary(QWidget* window)
{
    static bool initialised = false;
    Module library(HomePath("KqvTradeUser.dll"));
    auto* init = library.Find<void(const char*, const char*, const char*)>("Init");
    if (init && !std::exchange(initialised, true))
        init(qPrintable(g_homeDir), qPrintable(ConnectConfigPath()), qPrintable(UserPath("newmodem.ini")));
    auto* run = library.Find<int(QWidget*, int, int)>("DoKQVJy");
    if (run)
        run(window, 1, 1);
    return run;
}

void InitOrderModuleProtocols()
{
    if (auto* nextProtocol = Module(HomePath("Lorrit.dll")).Find<int(int)>("ClxEnumCommProtocol"))
        for (int index = 0; nextProtocol(index); ++index) {
        }
    if (auto* init = Module(HomePath("tcpip.dll")).Find<int(const char*)>("ClxCommInit"))
        init("yyy.ini");
}

bool InitOrderModuleComm(QWidget* window)
{
    static bool initialised = false;
    if (!std::exchange(initialised, true))
        InitOrderModuleProtocols();
    auto* create = Module(HomePath("Pindal.dll")).Find<int(QWidget*, void*, QWidget*, const char*)>("CreatePinDalWnd");
    if (create)
        create(window, nullptr, window, "@yyy.ini");
    return create;
}

QString ExternProgramPath()
{
    return QDir(g_homeDir).filePath(QString(g_connectConfig.wtPath).replace('\\', '/'));
}

QString ModuleText(const char* text, size_t width)
{
    return FromGbk({text, qsizetype(strnlen(text, width))});
}

} // namespace

void CTradeVerifier::Start(const QStringList& servedBranches)
{
    m_servedBranches = servedBranches;
    m_awaited = g_connectConfig.verifyStyle; // a module may report before it returns
    if (StartStyle(*m_awaited))
        return;
    m_awaited.reset();
    ShowMessageBox("不能发现交易模块!", PromptIcon::Error);
}

bool CTradeVerifier::StartStyle(VerifyStyle style)
{
    switch (style) {
    case VerifyStyle::None: break;
    case VerifyStyle::OrderModule: return InitOrderModuleComm(m_window);
    case VerifyStyle::ExternProgram: return LaunchProgram(ExternProgramPath(), {"-V", EndpointText()}).has_value();
    case VerifyStyle::BrokerSoftware: return LaunchProgram(ExternProgramPath()).has_value();
    case VerifyStyle::TradeLibrary: return BindTradeUserLibrary(m_window);
    case VerifyStyle::TradingShell:
        m_shellProcess = LaunchProgram(HomePath(g_connectConfig.verifyFileName), {"-V" + EndpointText()});
        return m_shellProcess.has_value();
    }
    return false;
}

QString CTradeVerifier::EndpointText()
{
    if (!m_endpoint) {
        m_endpoint = std::make_unique<Endpoint>();
        connect(m_endpoint.get(), &Endpoint::CopyDataReceived, this, &CTradeVerifier::OnCopyData);
    }
    return Format("%X", m_endpoint->Id());
}

MsgResult CTradeVerifier::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message == UM_ORDER_MODULE_VERIFIED && Awaits(VerifyStyle::OrderModule) && wParam == 1 && lParam) {
        const auto* texts = reinterpret_cast<const char*>(lParam); // two, one after the other
        PassBranch(ModuleText(texts + std::strlen(texts) + 1, 99));
        return 1;
    }
    if (message == UM_TRADE_LIBRARY_VERIFIED && Awaits(VerifyStyle::TradeLibrary) && wParam) {
        Pass(ModuleText(reinterpret_cast<const char*>(wParam), 25));
        return 1;
    }
    return 0;
}

void CTradeVerifier::OnCopyData(uint32_t tag, const QByteArray& data, qint64 sender)
{
    if (tag != kReportTag)
        return;
    if (Awaits(VerifyStyle::TradingShell) && sender == m_shellProcess && FromGbk(data) == "SUCCESS LOGIN")
        return Pass({});
    if (Awaits(VerifyStyle::ExternProgram) && data.size() > 100) {
        if (const QString fields = FromGbk(data.sliced(5, 90)); fields.contains("SignHost"))
            PassBranch(ExtractField(fields, "SignHost", "\r\n"));
    }
}

void CTradeVerifier::PassBranch(const QString& branch)
{
    if (m_servedBranches.isEmpty() || m_servedBranches.contains(branch))
        Pass(branch);
    else
        ShowPrompt({"KqvW", "该主站不提供对此营业部的行情服务!", PromptButtons::Ok, PromptIcon::Warning});
}

void CTradeVerifier::Pass(const QString& text)
{
    m_awaited.reset();
    SaveTradeVerifyRecord(text);
    g_tradeVerified = true;
    emit Passed();
}
