#include "terminal/app/trading/trading_library.h"

#include "platform/gbk.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/quote_session/login/connect_config.h"

#include <QFile>

TradingLibrary::TradingLibrary(const QString& path)
{
    Module module(path);
    m_complete = module.Bind(InitEnvironment, "QX_Init_Environment") && module.Bind(Uninit, "QX_Uninit") &&
                 module.Bind(RegisterCallBack, "QX_RegisterCallBack") && module.Bind(Login, "QX_Login") &&
                 module.Bind(GetLoginRet, "QX_GetLoginRet") && module.Bind(CreateAll, "QX_CreateAll") &&
                 module.Bind(ArrangeWnd, "QX_ArrangeWnd") && module.Bind(PreTransMsg, "QX_PreTransMsg") &&
                 module.Bind(BeforeHideWT, "QX_BeforeHideWT") && module.Bind(GetJyStatus, "QX_GetJyStatus") &&
                 module.Bind(DoLevin, "QX_DoLevin");
}

TradingLibrary::~TradingLibrary()
{
    if (!m_initialised)
        return;
    RegisterCallBack(nullptr, nullptr);
    Uninit();
}

std::unique_ptr<TradingLibrary> TradingLibrary::Load()
{
    const QString installed = FindProgramFile(HomePath("qx.dll"));
    auto library = std::make_unique<TradingLibrary>(installed.isEmpty() ? ProgramDirectory() + "qx.so" : installed);
    if (!library->m_complete) {
        ShowMessageBox("不能发现交易模块!", PromptIcon::Error);
        return nullptr;
    }
    constexpr int kHostMode = 0;
    library->m_initialised =
        library->InitEnvironment(ToGbk(g_connectConfig.qsid), QFile::encodeName(g_homeDir),
                                 QFile::encodeName(g_userDir), QFile::encodeName(ConnectConfigPath()), kHostMode);
    return library->m_initialised ? std::move(library) : nullptr;
}

std::optional<QString> TradingLibrary::LogIn(const login_record& record, QWidget* owner) const
{
    if (Login(0, 1, reinterpret_cast<const char*>(&record), owner))
        return std::nullopt;
    GbkText<QX_TEXT_SIZE> reason;
    GetLoginRet(reason.bytes);
    return reason.Text();
}
