#include "trading/login/comm/comm_settings_dlg.h"

#include "platform/field_caption.h"
#include "platform/format.h"
#include "trading/controls/choose_dlg.h"
#include "trading/controls/edit_helpers.h"
#include "trading/login/comm/trade_center_edit_dlg.h"
#include "trading/session/environment.h"
#include "trading/session/login/host_rotation.h"
#include "trading/session/settings/host_list.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"
#include "trading/session/wire/host_search.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr char kRelayQuestion[] =
    "绿色代理通道适用于办公网内由于上网端口限制不能使用本软件的情况,\r\n如果通过代理上网的话,在打开绿色通道时,也需要设置代理服务器地址,\r\n绿色代理方式会造成网络延时,如不是万不得己,请不要选用.\r\n如果使用后不能连接主站,请关闭此选项.\r\n确定使用吗?";

constexpr struct {
    ProxyKind kind;
    const char* caption;
    const char* name;
} kProtocols[] = {
    {ProxyKind::Socks4, "SOCK4协议", "socks4"},
    {ProxyKind::Socks5, "SOCK5协议", "socks5"},
    {ProxyKind::Http, "HTTP代理", "http"},
};

QCheckBox* MakeCheckBox(const QString& text, const QString& name, bool checked, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QLineEdit* MakeProxyEdit(const QString& name, const QString& text)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setMaxLength(proxy_settings::kMaxTextWidth);
    return edit;
}

// Gives the label and the edit.
QWidgetList AddInput(QGridLayout& grid, int row, int column, const QString& caption, QLineEdit* edit)
{
    auto* label = new QLabel(caption);
    grid.addWidget(label, row, column, Qt::AlignRight);
    grid.addWidget(edit, row, column + 1);
    return {label, edit};
}

void Enable(const QWidgetList& widgets, bool enable)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enable);
}

bool HasRelayChoice()
{
    return g_tradeProxy.relays.size() >= 2;
}

} // namespace

CCommSettingsDlg::CCommSettingsDlg(QWidget* parent)
    : CTradeDialog("通讯设置", parent), m_primaryRelay(g_tradeProxy.primaryRelay)
{
    QBoxLayout* column = MakeColumn();
    column->addWidget(m_centreGroup = MakeCentreGroup());
    column->addWidget(MakeProxyGroup());
    column->addLayout(MakeRelayRow());
    column->addLayout(MakeButtonRow({}, {MakeOkButton(), MakeCancelButton()}));
    ListCentres(g_tradeHosts.current);
    UpdateInputs();
}

void CCommSettingsDlg::accept()
{
    if (m_port->isEnabled() && !FitsInput(*m_port)) {
        m_port->setFocus();
        m_port->selectAll();
        return void(PlainMessageBox(CaptionedRefusal(*m_port, PortRefusalText())));
    }
    // A save may wait for the folder while the events run, which may close the dialog or take it away.
    const QPointer self(this);
    if (!Save())
        PlainMessageBox(kCommSaveFailedText);
    else if (self)
        CTradeDialog::accept();
}

QWidget* CCommSettingsDlg::MakeCentreGroup()
{
    auto* group = new QGroupBox("交易中心", this);
    m_centre = new QComboBox(group);
    m_centre->setObjectName("centre");
    CTradeButton* add = MakeButton("增加交易中心", "add", [this] { AddCentre(); });
    m_needCentre = {MakeButton("修改交易中心", "change", [this] { EditCentre(m_centre->currentIndex()); }),
                    MakeButton("删除交易中心", "delete", [this] { DeleteCentre(); })};
    m_searchAtLogin = MakeCheckBox("登录时查找最快的交易中心", "searchAtLogin", g_connectOptions.searchAtLogin, this);
    CTradeButton* search = MakeButton("手动查找最快", "search", [this] { SearchFastestCentre(); });

    auto* column = new QVBoxLayout(group);
    column->addWidget(m_centre);
    column->addLayout(MakeButtonRow(QWidgetList{add} + m_needCentre, {}));
    column->addLayout(MakeButtonRow({m_searchAtLogin}, {search}));
    search->setVisible(g_connectOptions.manualSearch);
    return group;
}

QWidget* CCommSettingsDlg::MakeProxyGroup()
{
    auto* group = new QGroupBox("代理", this);
    auto* grid = new QGridLayout(group);
    m_useProxy = MakeCheckBox("使用代理上网", "useProxy", g_tradeProxy.hasProxy, group);
    connect(m_useProxy, &QCheckBox::toggled, this, &CCommSettingsDlg::UpdateInputs);
    grid->addWidget(m_useProxy, 0, 0, 1, 4);
    grid->addLayout(MakeProtocolRow(), 1, 0, 1, 4);

    m_address = MakeProxyEdit("proxyAddress", g_tradeProxy.address.trimmed());
    m_port = MakePortEdit("proxyPort", g_tradeProxy.port, nullptr);
    m_user = MakeProxyEdit("proxyUser", g_tradeProxy.user.trimmed());
    m_password = MakeProxyEdit("proxyPassword", g_tradeProxy.password);
    m_password->setEchoMode(QLineEdit::Password);
    m_needProxy += AddInput(*grid, 2, 0, "地址:", m_address);
    m_needProxy += AddInput(*grid, 2, 2, "端口:", m_port);
    m_needProxyLogin += AddInput(*grid, 3, 0, "用户名:", m_user);
    m_needProxyLogin += AddInput(*grid, 3, 2, "密码:", m_password);
    return group;
}

QLayout* CCommSettingsDlg::MakeProtocolRow()
{
    m_protocol = new QButtonGroup(this);
    QWidgetList buttons;
    for (const auto& protocol : kProtocols) {
        auto* button = new QRadioButton(protocol.caption);
        button->setObjectName(protocol.name);
        button->setChecked(protocol.kind == g_tradeProxy.kind);
        m_protocol->addButton(button, int(protocol.kind));
        buttons << button;
    }
    connect(m_protocol, &QButtonGroup::idClicked, this, &CCommSettingsDlg::UpdateInputs);
    m_needProxy += buttons;
    return MakeButtonRow(buttons, {});
}

QLayout* CCommSettingsDlg::MakeRelayRow()
{
    m_useRelay = MakeCheckBox("启用Korvane绿色通道服务", "useRelay", g_tradeProxy.useRelay, this);
    m_useRelay->setVisible(g_tradeProxy.relaysOffered);
    connect(m_useRelay, &QCheckBox::clicked, this, &CCommSettingsDlg::OnRelaySwitched);
    m_chooseRelay = MakeButton("选择绿色通道", "chooseRelay", [this] { ChooseRelay(); });
    return MakeButtonRow({m_useRelay}, {m_chooseRelay});
}

void CCommSettingsDlg::ListCentres(int selected)
{
    m_centre->clear();
    for (const trade_host& host : g_tradeHosts.hosts)
        m_centre->addItem(host.name);
    m_centre->setCurrentIndex(selected < m_centre->count() ? selected : 0);
    Enable(m_needCentre, m_centre->count() > 0);
}

void CCommSettingsDlg::UpdateInputs()
{
    Enable(m_needProxy, m_useProxy->isChecked());
    Enable(m_needProxyLogin, m_useProxy->isChecked() && m_protocol->checkedId() != int(ProxyKind::Socks4));
    m_chooseRelay->setVisible(m_useRelay->isChecked() && HasRelayChoice());
}

void CCommSettingsDlg::EditCentre(int index)
{
    if (Modal<CTradeCenterEditDlg>(index, this).Run())
        ListCentres(index);
}

void CCommSettingsDlg::AddCentre()
{
    if (g_tradeHosts.Count() >= trade_host_list::kMaxHosts)
        PlainMessageBox("交易中心太多，不能再增加!", PromptIcon::Information);
    else
        EditCentre(g_tradeHosts.Count());
}

void CCommSettingsDlg::DeleteCentre()
{
    const int index = m_centre->currentIndex();
    std::vector<trade_host> hosts = g_tradeHosts.hosts;
    if (!AskUser(this, {Format("确定要删除交易中心 %s 吗?", hosts.at(index).name), "删除提示", TradeButtons::OkCancel,
                        PromptIcon::Question}))
        return;
    hosts.erase(hosts.begin() + index);
    if (SaveHostList(hosts))
        ListCentres(index);
    else
        PlainMessageBox(kCommSaveFailedText);
}

void CCommSettingsDlg::SearchFastestCentre()
{
    m_centreGroup->setEnabled(false);
    auto* search = new CHostSearch(CurrentSession().branch_no, this);
    connect(search, &CHostSearch::Finished, this, [this, search](int host) {
        search->deleteLater();
        m_centreGroup->setEnabled(true);
        if (host < 0) {
            PlainMessageBox("查找最快交易中心失败!");
            return;
        }
        g_tradeHosts.current = host;
        m_centre->setCurrentIndex(host);
        m_searchAtLogin->setChecked(false);
    });
}

void CCommSettingsDlg::OnRelaySwitched(bool on)
{
    const QPointer self(this);
    const bool wanted =
        on && PlainMessageBox(kRelayQuestion, PromptIcon::Question, PromptButtons::OkCancel) == Button::Ok;
    if (!self)
        return;
    m_useRelay->setChecked(wanted);
    UpdateInputs();
    if (wanted && HasRelayChoice())
        ChooseRelay();
}

void CCommSettingsDlg::ChooseRelay()
{
    Modal<CChooseDlg> dialog("请选择合适的绿色通道服务器:", this);
    for (const relay_host& relay : g_tradeProxy.relays)
        dialog->AddChoice(relay.description.isEmpty() ? relay.address : relay.description);
    dialog->SetSelection(m_primaryRelay);
    if (dialog.Run())
        m_primaryRelay = std::max(dialog->Selection(), 0);
}

bool CCommSettingsDlg::Save()
{
    g_tradeHosts.current = std::max(m_centre->currentIndex(), 0);
    g_tradeProxy.hasProxy = m_useProxy->isChecked();
    g_tradeProxy.kind = ProxyKind(m_protocol->checkedId());
    g_tradeProxy.address = m_address->text().trimmed();
    g_tradeProxy.port = m_port->text().toUShort();
    g_tradeProxy.user = m_user->text().trimmed();
    g_tradeProxy.password = m_password->text();
    g_tradeProxy.useRelay = m_useRelay->isChecked();
    g_tradeProxy.primaryRelay = m_primaryRelay;
    const bool searchAtLogin = m_searchAtLogin->isChecked();
    const bool centreSaved = SavePrimaryHost(g_tradeHosts.current);
    const bool proxySaved = SaveProxySettings(g_tradeProxy, g_tradeUserDir);
    return SetSearchAtLogin(searchAtLogin) && centreSaved && proxySaved;
}
