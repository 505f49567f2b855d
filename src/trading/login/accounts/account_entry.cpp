#include "trading/login/accounts/account_entry.h"

#include "platform/profile.h"
#include "trading/login/accounts/account_map.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int kComboCharacters = 6;

void Select(QComboBox& combo, int index)
{
    combo.setCurrentIndex(index >= 0 && index < combo.count() ? index : 0);
}

bool OffersBanks()
{
    return std::ranges::count(g_branchConfig.accountTypes, AccountType::Bank) > 0;
}

bool NeedsBranch(AccountType type)
{
    if (type == AccountType::Bank)
        return true;
    const bool knownByDigits = !g_branchConfig.virtualBranches.empty() &&
                               (type == AccountType::FundAccount || type == AccountType::CustomerNumber);
    return !g_branchConfig.branches.empty() && !knownByDigits;
}

} // namespace

CAccountEntry::CAccountEntry(QWidget* dialog, int accountLimit)
    : m_type(new QComboBox(dialog)), m_branch(new QComboBox(dialog)), m_label(new QLabel("资金帐号:", dialog)),
      m_box(new CAccountBox(dialog)), m_remember(new QCheckBox("记住帐号", dialog)),
      m_protect(new QCheckBox("保护帐号", dialog)),
      m_branchFirst(Profile(BranchConfigPath()).Int("Other", "SwapCombo") != 0)
{
    m_type->setObjectName("accountType");
    m_branch->setObjectName("branch");
    m_label->setObjectName("accountLabel");
    m_box->setObjectName("account");
    m_remember->setObjectName("remember");
    m_protect->setObjectName("protect");
    m_branch->hide();
    m_protect->setVisible(g_connectOptions.offerAccountProtection);
    m_box->SetLimit(accountLimit > 0 ? accountLimit : kMaxAccountLength);
    FillCombos();
    Restore(LoadLastSelections());

    connect(m_type, &QComboBox::activated, this, &CAccountEntry::OnTypeChanged);
    connect(m_branch, &QComboBox::activated, this, [this] { m_box->setFocus(); });
    connect(m_box, &CAccountBox::Picked, this, &CAccountEntry::ApplySavedEntry);
    connect(m_box, &CAccountBox::Left, this, &CAccountEntry::CompleteTypedAccount);
    connect(m_protect, &QCheckBox::toggled, this, [this](bool on) {
        m_box->SetMasked(on);
        SaveAccountProtection(on);
    });
}

void CAccountEntry::AddRows(QGridLayout& grid) const
{
    auto* combos = new QHBoxLayout;
    combos->setSpacing(2);
    combos->addWidget(m_type, 1);
    combos->insertWidget(m_branchFirst ? 0 : 1, m_branch, 1);
    grid.addWidget(new QLabel("帐号类型:"), 0, 0, Qt::AlignRight);
    grid.addLayout(combos, 0, 1);
    grid.addWidget(m_label, 1, 0, Qt::AlignRight);
    grid.addWidget(m_box, 1, 1);
    grid.addWidget(m_remember, 1, 2);
}

std::vector<QWidget*> CAccountEntry::Fields() const
{
    return {m_branchFirst ? m_branch : m_type, m_branchFirst ? m_type : m_branch, m_box};
}

AccountType CAccountEntry::Type() const
{
    return m_type->currentIndex() < 0 ? AccountType::None : AccountType(m_type->currentData().toInt());
}

entered_account CAccountEntry::Choice() const
{
    const saved_account chosen{m_box->Account().trimmed(), m_type->currentIndex(),
                               std::max(m_branch->currentIndex(), 0)};
    return {Type(), chosen, m_box->Listed(), m_remember->isChecked()};
}

void CAccountEntry::SelectBranch(int index)
{
    Select(*m_branch, index);
}

int CAccountEntry::BankIndex() const
{
    return OffersBanks() && !m_branch->isHidden() ? m_branch->currentIndex() : -1;
}

bool CAccountEntry::LacksAreaCode() const
{
    constexpr int kLengthWithoutAreaCode = 8;
    const int bank = BankIndex();
    return bank >= 0 && g_branchConfig.banks[bank].firstCode == "Z" &&
           m_box->Account().size() == kLengthWithoutAreaCode;
}

std::optional<branch_match> CAccountEntry::CompleteAccount(const QString& account) const
{
    const branch_office* office = SelectedOffice();
    if (!m_branch->isHidden() || g_branchConfig.virtualBranches.empty())
        return office ? MatchBranchOffice(account, *office) : branch_match{account};

    std::optional<branch_match> match =
        MatchVirtualBranch(MapOldAccount(LoadAccountMap(), account), ShortAccounts::OwnBranch);
    if (match && office)
        match->branchName = office->name;
    return match;
}

void CAccountEntry::FillCombos()
{
    for (const AccountType type : g_branchConfig.accountTypes)
        m_type->addItem(TextsOfAccountType(type).name, int(type));
    if (OffersBanks())
        for (const login_bank& bank : g_branchConfig.banks)
            m_branch->addItem(bank.name);
    else
        for (const branch_office& office : g_branchConfig.branches)
            m_branch->addItem(office.name);

    // A long name widens the list that drops down, not the dialog.
    for (QComboBox* combo : {m_type, m_branch, static_cast<QComboBox*>(m_box)}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(kComboCharacters);
        combo->setIconSize({0, 0});
    }
    m_branch->view()->setMinimumWidth(m_branch->view()->sizeHintForColumn(0) + 2 * m_branch->fontMetrics().height());
}

void CAccountEntry::Restore(const last_selections& last)
{
    m_remember->setChecked(last.remember);
    m_protect->setChecked(last.protect);
    m_box->SetMasked(last.protect);

    if (const SavedAccounts list = LoadAccountList(); g_connectOptions.saveAccountsInOneList && !list.empty()) {
        const int index = size_t(last.accountIndex) < list.size() ? last.accountIndex : 0;
        m_box->SetListed(list, index);
        return ApplySavedEntry(list[index]);
    }
    Select(*m_type, last.typeIndex);
    Select(*m_branch, Type() == AccountType::Bank ? last.bankIndex : last.branchIndex);
    if (Type() == AccountType::Bank || !g_branchConfig.branches.empty())
        OnTypeChanged();
    else
        SetAccountType(Type());
}

void CAccountEntry::OnTypeChanged()
{
    const AccountType type = Type();
    SetAccountType(type);
    m_box->SetLimit(type == AccountType::FundAccount ? FundAccountLimit() : kMaxAccountLength);
    m_branch->setVisible(NeedsBranch(type));
    m_box->setFocus();
}

void CAccountEntry::SetAccountType(AccountType type)
{
    if (const QString label = TextsOfAccountType(type).label; !label.isEmpty())
        m_label->setText(label);
    if (g_connectOptions.saveAccountsInOneList || !m_remember->isChecked())
        return;

    SavedAccounts list = LoadAccountsOfType(type);
    if (const QString typed = m_box->Account().trimmed().toUpper(); !typed.isEmpty() && !m_box->IsMasked()) {
        std::erase_if(list, [&](const saved_account& entry) { return entry.account == typed; });
        list.insert(list.begin(), {typed});
    }
    m_box->SetListed(std::move(list), 0);
}

void CAccountEntry::ApplySavedEntry(const saved_account& entry)
{
    if (g_connectOptions.saveAccountsInOneList) {
        Select(*m_type, entry.typeIndex);
        OnTypeChanged();
    }
    if (g_connectOptions.saveAccountsInOneList || !g_branchConfig.branches.empty())
        Select(*m_branch, entry.branchIndex);
}

void CAccountEntry::CompleteTypedAccount()
{
    const branch_office* office = Type() == AccountType::FundAccount ? SelectedOffice() : nullptr;
    m_box->SetAccount(CompleteFundAccount(m_box->Account(), office ? office->id : QString()).toUpper());
}

const branch_office* CAccountEntry::SelectedOffice() const
{
    const size_t index = m_branch->currentIndex();
    return index < g_branchConfig.branches.size() ? &g_branchConfig.branches[index] : nullptr;
}
