#include "terminal/login/hosts/host_list_editor.h"

#include "platform/format.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/message_box.h"
#include "terminal/login/form_parts.h"
#include "terminal/quote_session/login/connect_config.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

constexpr int kHostTextWidth = 48;
// Where the user may not change the hosts, a list of up to so many keeps its addresses to itself.
constexpr int kMostUnnamedAddresses = 6;

class CHostEditDlg : public QDialog {
public:
    CHostEditDlg(const QString& title, const QString& kindName, const host_entry& host, QWidget* parent)
        : QDialog(parent)
    {
        setWindowTitle(title);
        m_name->setText(host.name);
        m_name->setMinimumWidth(220);
        m_address->setText(host.address);
        m_port->setValue(host.port);
        auto* form = new QFormLayout(this);
        form->setSizeConstraint(QLayout::SetFixedSize);
        form->addRow(kindName + "名称:", m_name);
        form->addRow(kindName + "地址:", m_address);
        form->addRow("端口:", m_port);
        form->addRow(MakeOkCancel(this));
    }

    host_entry Host() const
    {
        return {LeftGbk(TrimmedText(m_name), kHostTextWidth), LeftGbk(TrimmedText(m_address), kHostTextWidth),
                uint16_t(m_port->value())};
    }

    void accept() override
    {
        if (Require(!Host().address.isEmpty(), "主站地址不能为空!", m_address) &&
            Require(!Host().name.isEmpty(), "主站名称不能为空!", m_name) && !m_port->RefuseMisfit())
            QDialog::accept();
    }

private:
    QLineEdit* m_name = MakeEdit("hostName", 100);
    QLineEdit* m_address = MakeEdit("hostAddress", 100);
    KeepingSpinBox* m_port = MakePortBox("hostPort", 1);
};

} // namespace

CHostListEditor::CHostListEditor(HostKind kind, host_list list, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_kindName(kind == HostKind::Quote ? "行情主站" : "资讯主站"),
      m_list(std::move(list)), m_combo(Named<QComboBox>("hosts"))
{
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->addWidget(new QLabel(m_kindName + ":"), 0, 0);
    grid->addWidget(m_combo, 0, 1, 1, 3);
    for (int column = 1; QPushButton * button :
                         {MakeButton(
                              "添加主站", this, [this] { Add(); }, "addHost", EnterKey::PressesWhenFocused),
                          MakeButton(
                              "修改主站", this, [this] { Modify(); }, "modifyHost", EnterKey::PressesWhenFocused),
                          MakeButton(
                              "删除主站", this, [this] { Delete(); }, "deleteHost", EnterKey::PressesWhenFocused)}) {
        button->setDisabled(g_connectConfig.forbidOtherHost);
        grid->setColumnStretch(column, 1);
        grid->addWidget(button, 1, column++);
    }
    Refill(m_list.primary);
}

host_list CHostListEditor::List() const
{
    return {m_list.hosts, std::max(m_combo->currentIndex(), 0)};
}

void CHostListEditor::Refill(int selected)
{
    const bool namesOnly = g_connectConfig.forbidOtherHost && m_list.Count() <= kMostUnnamedAddresses;
    m_combo->clear();
    for (const host_entry& host : m_list.hosts)
        m_combo->addItem(namesOnly ? Format(" %s", host.name) : Format(" %s(%s)", host.name, host.address));
    m_combo->setCurrentIndex(selected);
}

void CHostListEditor::Add()
{
    if (m_list.Count() >= host_list::kMaxHosts) {
        ShowMessageBox("主站太多，不能再增加!", PromptIcon::Information);
        return;
    }
    CHostEditDlg dialog("添加主站", m_kindName, {.port = DefaultPort(m_kind)}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_list.hosts.push_back(dialog.Host());
    Refill(m_list.Count() - 1);
}

void CHostListEditor::Modify()
{
    const int selected = m_combo->currentIndex();
    if (selected < 0)
        return;
    CHostEditDlg dialog("修改主站", m_kindName, m_list.hosts[selected], this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_list.hosts[selected] = dialog.Host();
    Refill(selected);
}

void CHostListEditor::Delete()
{
    if (m_list.Count() < 2) {
        ShowMessageBox("最后一个主站，不能删除!", PromptIcon::Information);
        return;
    }
    if (ShowMessageBox(Format("您确定删除该%s吗？", m_kindName), PromptIcon::Question, PromptButtons::OkCancel) !=
        Button::Ok)
        return;
    const int selected = m_combo->currentIndex();
    m_list.hosts.erase(m_list.hosts.begin() + selected);
    Refill(selected % m_list.Count());
}
