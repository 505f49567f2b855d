#include "terminal/login/hosts/comm_settings_dialog.h"

#include "libs/proxy/route_connector.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/wait.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/pickers/text_dialogs.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/login/form_parts.h"
#include "terminal/login/hosts/host_list_editor.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/transport/session_state.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>

#include <optional>

namespace {

constexpr uint16_t kSocksPort = 1080;
constexpr uint16_t kHttpPort = 80;
constexpr std::chrono::seconds kLongestTest{30};

// What connect.cfg could not take is kept for the run: the dialog shows it again, and its next OK writes it.
UnsavedProfile unsavedConfig;

} // namespace

CCommSetDlg::CCommSetDlg(QWidget* parent) : QDialog(parent), m_primaryRelay(g_proxySettings.primaryRelay)
{
    setWindowTitle("通讯设置");
    const Profile file = unsavedConfig.Open(ConnectConfigPath());
    host_list quoteHosts = ReadHostList(file, HostKind::Quote);
    if (g_quoteHosts.primary < quoteHosts.Count())
        quoteHosts.primary = g_quoteHosts.primary;
    m_quoteHosts = Named<CHostListEditor>("quoteHosts", HostKind::Quote, quoteHosts);
    m_infoHosts = Named<CHostListEditor>("infoHosts", HostKind::Information, ReadHostList(file, HostKind::Information));

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setSpacing(10);
    column->addStrut(440);
    column->addWidget(m_quoteHosts);
    column->addWidget(m_infoHosts);
    column->addWidget(LayOutProxy());
    column->addLayout(LayOutSwitches());
    column->addWidget(new QLabel("提示:程序联机期间请勿改变系统时间。"));
    column->addLayout(LayOutButtons());
    m_infoHosts->setVisible(g_connectConfig.info);
    UpdateControls();
}

QWidget* CCommSetDlg::LayOutProxy()
{
    const proxy_settings& proxy = g_proxySettings;
    m_useProxy = Named<QGroupBox>("useProxy", "使用代理");
    m_useProxy->setCheckable(true);
    m_useProxy->setChecked(proxy.hasProxy);
    connect(m_useProxy, &QGroupBox::toggled, this, &CCommSetDlg::UpdateControls);

    m_kinds = new QButtonGroup(this);
    auto* kinds = new QHBoxLayout;
    for (int kind = 0; const char* text : {"SOCK4协议", "SOCK5协议", "HTTP代理"}) {
        auto* button = new QRadioButton(text);
        button->setChecked(ProxyKind(kind) == proxy.kind);
        m_kinds->addButton(button, kind++);
        kinds->addWidget(button);
    }
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int kind) {
        m_port->setValue(ProxyKind(kind) == ProxyKind::Http ? kHttpPort : kSocksPort);
        UpdateControls();
    });

    m_address = MakeEdit("proxyAddress", proxy_settings::kMaxTextWidth);
    m_address->setText(proxy.address);
    m_port = MakePortBox("proxyPort", 0);
    m_port->setValue(proxy.port);
    auto* server = new QHBoxLayout;
    server->addWidget(new QLabel("代理地址:"));
    server->addWidget(m_address, 1);
    server->addWidget(new QLabel("端口:"));
    server->addWidget(m_port);

    m_user = MakeEdit("proxyUser", proxy_settings::kMaxTextWidth);
    m_user->setText(proxy.user);
    m_password = MakePasswordEdit("proxyPassword", proxy_settings::kMaxTextWidth);
    m_password->setText(proxy.password);
    m_credentials = new QWidget;
    auto* credentials = new QHBoxLayout(m_credentials);
    credentials->setContentsMargins({});
    credentials->addWidget(new QLabel("验证用户:"));
    credentials->addWidget(m_user);
    credentials->addWidget(new QLabel("验证密码:"));
    credentials->addWidget(m_password);

    auto* column = new QVBoxLayout(m_useProxy);
    column->addLayout(kinds);
    column->addLayout(server);
    column->addWidget(m_credentials);
    return m_useProxy;
}

QLayout* CCommSetDlg::LayOutSwitches()
{
    auto* grid = new QGridLayout;
    // A switch that the edition does not offer keeps its value unseen.
    const auto add = [this, grid](const char* name, const char* text, bool checked, bool offered) {
        auto* box = Named<QCheckBox>(name, text, this);
        box->setChecked(checked);
        if (offered)
            grid->addWidget(box, grid->count() / 2, grid->count() % 2);
        else
            box->hide();
        return box;
    };
    const connect_config& config = g_connectConfig;
    m_autoLogo = add("autoLogo", "自动连接行情主站", config.autoLogo, true);
    m_autoConnectInfo = add("autoConnectInfo", "自动连接资讯主站", config.autoConnectIn, config.info);
    m_fastestHost = add("fastestHost", "登录时查找最快的主站", g_settings.nlb, true);
    m_useDs = add("useDs", "连接三方行情(重进生效)", g_settings.useDs, config.hasDs && !config.forbidOtherHost);
    m_autoConnectChat = add("autoConnectChat", "自动登录HV交流系统", config.autoConnectVomb, config.hasVomb);
    m_useRelay = add("useRelay", "启用Korvane绿色通道服务", g_proxySettings.useRelay, g_proxySettings.relaysOffered);
    connect(m_useRelay, &QCheckBox::clicked, this, &CCommSetDlg::OnRelayClicked);
    return grid;
}

QLayout* CCommSetDlg::LayOutButtons()
{
    m_testProxy = MakeButton(
        "测试代理", this, [this] { TestProxy(); }, "testProxy", EnterKey::PressesWhenFocused);
    m_chooseRelay = MakeButton(
        "选择绿色通道", this, [this] { ChooseRelay(); }, "chooseRelay", EnterKey::PressesWhenFocused);
    auto* row = new QHBoxLayout;
    row->addWidget(m_testProxy);
    row->addWidget(m_chooseRelay);
    row->addWidget(MakeOkCancel(this), 1);
    return row;
}

proxy_settings CCommSetDlg::Proxy() const
{
    proxy_settings proxy = g_proxySettings;
    proxy.hasProxy = m_useProxy->isChecked();
    proxy.kind = ProxyKind(m_kinds->checkedId());
    proxy.address = TrimmedText(m_address);
    proxy.port = uint16_t(m_port->value());
    proxy.user = m_user->text();
    proxy.password = m_password->text();
    proxy.useRelay = m_useRelay->isChecked();
    proxy.primaryRelay = m_primaryRelay;
    return proxy;
}

void CCommSetDlg::UpdateControls()
{
    const proxy_settings proxy = Proxy();
    m_credentials->setEnabled(proxy.hasProxy && proxy.kind != ProxyKind::Socks4);
    m_testProxy->setVisible(proxy.hasProxy || proxy.useRelay);
    m_chooseRelay->setVisible(proxy.useRelay && proxy.relays.size() > 1);
}

void CCommSetDlg::OnRelayClicked(bool on)
{
    if (on) {
        const Button answer = ShowMessageBox(
            "绿色代理通道适用于办公网内由于上网端口限制不能使用本软件的情况,\r\n如果通过代理上网的话,在打开绿色通道时,也需要设置代理服务器地址,\r\n绿色代理方式会造成网络延时,如不是万不得己,请不要选用.\r\n如果使用后不能连接主站,请关闭此选项.\r\n确定使用吗?",
            PromptIcon::Question, PromptButtons::OkCancel);
        m_useRelay->setChecked(answer == Button::Ok);
        ChooseRelay();
    }
    UpdateControls();
}

void CCommSetDlg::ChooseRelay()
{
    QStringList names;
    for (const relay_host& relay : g_proxySettings.relays)
        names << (relay.description.isEmpty() ? relay.address : relay.description);
    if (names.size() < 2)
        return;
    CPickStringDlg choice("请选择合适的绿色通道服务器:", names, m_primaryRelay, this);
    if (choice.exec() == Accepted)
        m_primaryRelay = choice.SelectedIndex();
}

void CCommSetDlg::TestProxy()
{
    if (m_port->RefuseMisfit())
        return;
    const host_list hosts = m_quoteHosts->List();
    if (hosts.hosts.empty()) {
        ShowMessageBox("没有选中行情主站", PromptIcon::Error);
        return;
    }
    bool connected = false;
    CRouteConnector connector;
    connect(&connector, &CRouteConnector::Connected, [&] { connected = connector.TakeSocket() != nullptr; });
    connector.Start(Proxy(), kQuoteProbeRoute, hosts.Primary().Address());
    m_testProxy->setEnabled(false);
    WaitUntil([&] { return !connector.IsConnecting() || !isVisible(); }, kLongestTest);
    m_testProxy->setEnabled(true);

    if (connected)
        ShowMessageBox("测试结果:通过代理连接成功.", PromptIcon::Information);
    else if (isVisible())
        ShowMessageBox("测试结果:通过代理不能连接到当前行情主站.");
}

void CCommSetDlg::accept()
{
    if (m_port->RefuseMisfit())
        return;
    // All that the dialog shows is taken before the first save, which may wait for the folder while the events run:
    // the dialog may be closed or gone when it returns, and its settings are saved all the same.
    g_proxySettings = Proxy();
    g_settings.nlb = m_fastestHost->isChecked();
    g_settings.useDs = m_useDs->isChecked();
    g_connectConfig.autoConnectIn = m_autoConnectInfo->isChecked();
    g_connectConfig.autoLogo = m_autoLogo->isChecked();
    g_connectConfig.autoConnectVomb = m_autoConnectChat->isChecked();
    g_quoteHosts = m_quoteHosts->List();
    g_infoHosts = m_infoHosts->List();
    const QPointer self(this);

    // Each file that can be saved is; the first reason of those that could not is told once. The settings are in
    // effect all the same.
    std::optional<QString> why;
    const auto note = [&why](bool saved) {
        if (!saved && !why)
            why = FileErrorText();
    };
    note(SaveProxySettings(g_proxySettings, g_userDir));
    note(SaveSettingKeys({"NLB", "UseDS"}));

    Profile file = unsavedConfig.Open(ConnectConfigPath());
    file.SetInt("Other", "AutoConnectIn", g_connectConfig.autoConnectIn);
    file.SetInt("Other", "AutoLogo", g_connectConfig.autoLogo);
    file.SetInt("Other", "AutoConnectVOMB", g_connectConfig.autoConnectVomb);
    for (const auto& [kind, list] : {std::pair(HostKind::Quote, g_quoteHosts), {HostKind::Information, g_infoHosts}}) {
        WriteHostList(file, kind, list);
        WritePrimaryHost(file, kind, list.primary);
    }
    note(unsavedConfig.Save(std::move(file)));
    if (why)
        ShowMessageBox("不能保存通讯设置!\n" + *why);
    if (self)
        QDialog::accept();
}
