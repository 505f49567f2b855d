#include "terminal/login/commands.h"

#include "terminal/core/common/market_state.h"
#include "terminal/login/accounts/account_dialogs.h"
#include "terminal/login/accounts/register_user_dialog.h"
#include "terminal/login/hosts/comm_settings_dialog.h"
#include "terminal/login/hosts/speed_test_dialog.h"
#include "terminal/login/notices/traffic_dialog.h"
#include "terminal/quote_session/transport/quote_connection.h"
#include "terminal/workspace/assist_pages.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/main_window.h"

namespace {

void EditCommSettings()
{
    CCommSetDlg(g_mainWindow).exec();
}

void ReconnectToTestedHost()
{
    CSpeedTestDlg test(g_mainWindow);
    if (test.exec() != QDialog::Accepted)
        return;
    g_quoteHosts.primary = test.ChosenHost();
    SaveConnectSettings();
    g_quoteConn->Disconnect();
    g_isOnline = false;
    g_reconnectRequested = g_quoteHostPicked = true;
    g_commands.Post(CMD_CONNECT_SERVER);
}

void ChangeUser(CChangeUserPasswordDlg::Mode mode)
{
    CChangeUserPasswordDlg(mode, g_mainWindow).exec();
}

} // namespace

void RegisterLoginCommands(CommandRegistry& commands)
{
    using enum CChangeUserPasswordDlg::Mode;
    const connect_config& config = g_connectConfig;
    commands.Add({.id = CMD_COMM_SETTINGS,
                  .text = "通讯设置",
                  .functions = {{FunctionGroup::Frame, 932}},
                  .action = {EditCommSettings}});
    commands.Add({.id = CMD_SPEED_TEST, .text = "主站测速", .action = {ReconnectToTestedHost}});
    // Without a registration of its own, the assist bar's registration page, when there is one.
    const bool hasRegistrationPage =
        std::ranges::find(g_assistPages, AssistKind::Registration, &AssistPage::kind) != g_assistPages.end();
    commands.Add(
        {.id = CMD_REGISTER_USER,
         .text = "注册新用户",
         .action = {[&config] {
                        if (config.OffersRegistration())
                            RegisterNewUser(g_mainWindow);
                        else
                            ShowAssistPage(AssistKind::Registration);
                    },
                    [&config, hasRegistrationPage] { return config.OffersRegistration() || hasRegistrationPage; }}});
    commands.Add({.id = CMD_CHANGE_USER_PASSWORD,
                  .text = "修改密码",
                  .action = {[] { ChangeUser(Change); }, [&config] { return config.hasUserHost; }}});
    commands.Add(
        {.id = CMD_DELETE_USER,
         .text = "删除用户",
         .action = {[] { ChangeUser(Delete); }, [&config] { return config.hasUserHost && config.canDelMySelf; }}});
    commands.Add({.id = CMD_TRAFFIC_STATISTICS,
                  .text = "网络流量统计",
                  .action = {.run = [] { TrafficDialog().setVisible(TrafficDialog().isHidden()); }}});
}
