#include "trading/login/accounts/account_map_dlg.h"

#include "platform/format.h"
#include "trading/controls/edit_helpers.h"
#include "trading/login/accounts/account_map.h"
#include "trading/login/accounts/account_rules.h"
#include "trading/login/plain_list.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

enum Column { kOldAccount, kBranch, kNewAccount };

} // namespace

CAccountMapDlg::CAccountMapDlg(QWidget* parent)
    : CTradeDialog("旧帐号转新帐号", parent), m_branch(new QComboBox(this)), m_account(new QLineEdit(this)),
      m_list(new PlainList({"旧资金帐号", "营业部", "新资金帐号"}, this))
{
    m_branch->setObjectName("branch");
    m_account->setObjectName("account");
    ValidateEditInput(*m_account, InputClass::LettersAndDigits, 0, Misfit::Kept);
    SwitchImeOff(*m_account);
    for (int i = 0; i < std::ssize(g_branchConfig.branches); ++i)
        if (g_branchConfig.branches[i].completionRule != 0)
            m_branch->addItem(g_branchConfig.branches[i].name, i);
    for (const mapped_account& entry : LoadAccountMap())
        m_list->AddRow({entry.oldAccount, entry.branchName, entry.newAccount});

    LayOut();
    ChainFields({m_branch, m_account}, [this] { AddAccount(); }, {Qt::Key_Tab, Qt::Key_Down});
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](const QTreeWidgetItem* row) {
        m_chosen = row->text(kNewAccount);
        accept();
    });
}

void CAccountMapDlg::accept()
{
    AccountMap map;
    for (const QTreeWidgetItem* row : m_list->Rows())
        map.push_back({row->text(kOldAccount), row->text(kBranch), row->text(kNewAccount)});
    // The save may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    if (!SaveAccountMap(map))
        return TradeMessageBox("保存帐号列表失败!", PromptIcon::Warning);
    if (self)
        CTradeDialog::accept();
}

void CAccountMapDlg::LayOut()
{
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel("营业部名称:"));
    entry->addWidget(m_branch, 1);
    entry->addWidget(new QLabel("资金帐号:"));
    entry->addWidget(m_account, 1);
    entry->addWidget(MakeButton("添加", "add", [this] { AddAccount(); }));

    auto* explanation = new QLabel(
        "1 如果您用原来的资金帐号不能登录新交易系统,请选择营业部然后填写原来的资金帐号,即可按原来的方式登录. \r\n2 双击列表可以用新资金帐号登录");
    explanation->setWordWrap(true);
    CTradeButton* remove = MakeButton("删除", "delete", [this] { DeleteAccount(); });
    CTradeButton* removeAll = MakeButton("全清空", "deleteAll", [this] { DeleteAll(); });

    QBoxLayout* column = MakeColumn();
    column->addLayout(entry);
    column->addWidget(m_list);
    column->addWidget(explanation);
    column->addLayout(MakeButtonRow({remove, removeAll}, {MakeButton("退出", "leave", [this] { accept(); })}));
}

void CAccountMapDlg::AddAccount()
{
    if (m_branch->currentIndex() < 0 || !RequireInput(*m_account, "资金帐号") || !RefuseMisfit(*m_account))
        return;
    if (m_account->text().size() > FullAccountLength())
        return RefuseInput(m_account, Format("帐号长度最大为%d位,请核实.", FullAccountLength()));
    if (m_list->topLevelItemCount() >= kMaxMappedAccounts)
        return RefuseInput(m_account, Format("最多只能保存%d个帐号.", kMaxMappedAccounts));

    const int index = m_branch->currentData().toInt();
    const branch_office& office = g_branchConfig.branches.at(index);
    const QString account = m_account->text().left(kMappedAccountWidth);
    const std::optional<QString> completed = CompleteAccountByBranch(account, index + 1, office.completionRule);
    if (!completed)
        return RefuseInput(m_account, "该营业部没有配置补号规则,请输入完整资金帐号直接登录,无需设置.");
    m_list->AddRow({account, office.name, *completed});
    m_account->clear();
    m_account->setFocus();
}

void CAccountMapDlg::DeleteAccount()
{
    if (m_list->selectedItems().isEmpty())
        return TradeMessageBox("请选择要删除的记录.");
    if (AskUser(this, {.text = "您确定要删除选中的记录吗?", .buttons = TradeButtons::OkCancel}))
        qDeleteAll(m_list->selectedItems());
}

void CAccountMapDlg::DeleteAll()
{
    if (AskUser(this, {.text = "您确定要删除全部的记录吗?", .buttons = TradeButtons::OkCancel}))
        m_list->clear();
}
