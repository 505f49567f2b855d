#include "platform/clock.h"
#include "support/prompt_script.h"
#include "support/terminal/installed.h"
#include "support/ui.h"
#include "terminal/controls/pickers/notice_dialogs.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/login/notices/traffic_dialog.h"
#include "terminal/login/notices/upgrade_notice_dialog.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/traffic/traffic_meter.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/main_window.h"

#include <QLabel>
#include <QTextBrowser>

namespace {

using namespace std::chrono_literals;

class Notices : public InstalledTest {
protected:
    Notices()
    {
        g_mainWindow = &m_frame;
        m_frame.show();
    }

    QWidget m_frame;
};

TEST_F(Notices, OfferedUpgradeCanBePutOffForAWeek)
{
    ShowUpgradeNotice();
    Quotes().Settings().upgrade = {6.01F, false, "新版本", "请到 https://example.com/new 下载。<b>"};
    LogIn();
    const auto putOff = [](QWidget& window) {
        EXPECT_EQ(Get<QLabel>("version").text(), "客户端新版本V6.0100");
        EXPECT_TRUE(Get<QTextBrowser>("notice").toHtml().contains("href=\"https://example.com/new\""));
        Click("putOff");
        Screenshot(window, "upgrade");
        ClickButton("关闭");
    };
    for (int week = 0; week < 2; ++week) {
        const WhenShown notice("发现了新版本", putOff);
        ShowUpgradeNotice();
        Clock::Advance(6 * 24h);
        ShowUpgradeNotice();
        Clock::Advance(24h);
    }
}

TEST_F(Notices, RequiredUpgradeCannotBeDismissed)
{
    bool upgraded = false;
    g_commands.Add({.id = CMD_UPGRADE, .action = {[&upgraded] { upgraded = true; }}});
    g_settings.aWeekNoHint = true;
    Quotes().Settings().upgrade = {6.01F, true, "新版本", "必须升级"};
    LogIn();
    const WhenShown notice("发现了新版本", [](QWidget&) {
        Press(Qt::Key_Escape);
        ClickButton("升级到新版本");
    });
    ShowUpgradeNotice();
    EXPECT_TRUE(upgraded);
    EXPECT_TRUE(Eventually([this] { return m_frame.isHidden(); }));
    g_commands.Clear();
}

TEST_F(Notices, TrafficSkipsPausesAndOutlivesTheRunButNotTheMonth)
{
    {
        CTrafficMeter meter;
        meter.Resume();
        g_bytesReceived += 100;
        meter.Pause();
        g_bytesReceived += 5000;
        meter.Resume();
        g_bytesReceived += 20;
    }
    EXPECT_EQ(CTrafficMeter().Bytes().in, 120U);
    Clock::Set(20240611, {10, 30});
    EXPECT_FALSE(CTrafficMeter().Start().isValid());

    Configure("Other", "LittleFluxVersion", "1");
    Clock::Set(20250612, {10, 30});
    CTrafficMeter meter;
    meter.Resume();
    EXPECT_EQ(meter.Bytes().in, 0U);
    EXPECT_EQ(meter.Start(), Clock::Now());
}

TEST_F(Notices, MonthlyLimitClosesTheTerminal)
{
    Configure("Other", "LittleFluxVersion", "1");
    ShowAndActivate(TrafficDialog());
    EXPECT_FALSE(Get("reset").isEnabled());
    g_bytesReceived = 19'200'001;
    Answer("已经达到本月的网络流量限制:18750KB");
    EXPECT_TRUE(Eventually([this] { return m_frame.isHidden(); }));
    Screenshot(TrafficDialog(), "traffic");
}

TEST_F(Notices, WaitNoticeGoesByItself)
{
    CWaitDlg wait("行情连接被断开!\n原因:主站正在初始化今天数据,\n系统会过几分钟后自动重新进入,请稍等!", 300);
    const WhenShown shown("请等待...", [](QWidget& window) {
        Screenshot(window, "wait");
        Clock::Advance(300s);
    });
    EXPECT_EQ(wait.exec(), QDialog::Accepted);
}

} // namespace
