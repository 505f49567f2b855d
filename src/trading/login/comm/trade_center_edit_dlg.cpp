#include "trading/login/comm/trade_center_edit_dlg.h"

#include "libs/skin/color_label.h"
#include "platform/field_caption.h"
#include "platform/field_texts.h"
#include "platform/gbk.h"
#include "trading/controls/edit_helpers.h"
#include "trading/session/settings/host_list.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QValidator>

namespace {

constexpr int kMaxNameLength = 50;
constexpr int kMaxAddressLength = 21;
constexpr int kInputWidth = 220;

class PortValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int&) const override
    {
        return ValidateInputText(text, InputClass::Digits) && text.toInt() <= UINT16_MAX ? Acceptable : Intermediate;
    }
};

} // namespace

QLineEdit* MakePortEdit(const QString& name, uint16_t port, QWidget* parent)
{
    auto* edit = new QLineEdit(QString::number(port), parent);
    edit->setObjectName(name);
    edit->setMaxLength(5);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("000000000"));
    edit->setValidator(new PortValidator(edit));
    SwitchImeOff(*edit);
    return edit;
}

QString PortRefusalText()
{
    return WholeNumberRangeText(0, UINT16_MAX);
}

CTradeCenterEditDlg::CTradeCenterEditDlg(int index, QWidget* parent)
    : CTradeDialog(index < g_tradeHosts.Count() ? "修改交易中心" : "增加交易中心", parent), m_index(index),
      m_name(new QLineEdit(this)), m_address(new QLineEdit(this)), m_status(MakeStatusLine("就绪."))
{
    const trade_host host = index < g_tradeHosts.Count() ? g_tradeHosts.hosts[index] : trade_host();
    m_name->setObjectName("name");
    m_name->setMinimumWidth(kInputWidth);
    LimitGbkWidth(*m_name, kMaxNameLength);
    m_name->setText(host.name.trimmed());
    m_address->setObjectName("address");
    m_address->setMaxLength(std::max<int>(kMaxAddressLength, host.address.size()));
    ValidateEditInput(*m_address, InputClass::NetworkAddress, 0, Misfit::Kept);
    SwitchImeOff(*m_address);
    m_address->setText(host.address.trimmed());
    m_port = MakePortEdit("port", host.port, this);

    auto* form = new QFormLayout;
    form->addRow("名称:", m_name);
    form->addRow("IP地址:", m_address);
    form->addRow("端口:", m_port);
    QBoxLayout* column = MakeColumn();
    column->addLayout(form);
    column->addWidget(m_status);
    column->addLayout(MakeButtonRow({}, {MakeOkButton(), MakeCancelButton()}));
    ChainFields({m_name, m_address, m_port}, [this] { accept(); });
}

void CTradeCenterEditDlg::accept()
{
    const trade_host host{LeftGbk(m_name->text().trimmed(), trade_host::kMaxTextWidth), m_address->text().trimmed(),
                          m_port->text().toUShort()};
    if (host.name.isEmpty())
        return Refuse(m_name, "请输入交易中心名称");
    if (host.address.isEmpty())
        return Refuse(m_address, "请输入交易中心IP地址.");
    if (!FitsInput(*m_address))
        return Refuse(m_address, CaptionedRefusal(*m_address, MisfitText(InputClass::NetworkAddress)));
    if (!FitsInput(*m_port))
        return Refuse(m_port, CaptionedRefusal(*m_port, PortRefusalText()));

    std::vector<trade_host> hosts = g_tradeHosts.hosts;
    hosts.resize(std::max<size_t>(hosts.size(), m_index + 1));
    hosts[m_index] = host;
    if (!SaveHostList(hosts))
        return Refuse(m_name, kCommSaveFailedText);
    CTradeDialog::accept();
}

void CTradeCenterEditDlg::Refuse(QWidget* input, const QString& reason)
{
    input->setFocus();
    m_status->SetText(reason);
}
