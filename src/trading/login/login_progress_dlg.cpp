#include "trading/login/login_progress_dlg.h"

#include "libs/skin/color_label.h"
#include "trading/controls/scroll_banner.h"
#include "trading/login/accounts/account_rules.h"
#include "trading/login/notice_dlg.h"
#include "trading/login/security/certificate_file.h"
#include "trading/session/settings/trade_settings.h"

#include <QBoxLayout>

namespace {

int FindBank(const std::array<QString, 3>& keys)
{
    const std::vector<login_bank>& banks = g_branchConfig.banks;
    const auto bank = std::ranges::find_if(banks, [&](const login_bank& entry) {
        return keys == std::array{entry.firstCode, entry.secondCode, entry.shortField};
    });
    return keys[0].isEmpty() || bank == banks.end() ? -1 : int(bank - banks.begin());
}

std::optional<branch_match> MatchBranch(const host_login& record)
{
    if (!g_branchConfig.virtualBranches.empty())
        return MatchVirtualBranch(record.account, ShortAccounts::ByDigits);
    const auto office = std::ranges::find(g_branchConfig.branches, record.branchCode, &branch_office::id);
    return office == g_branchConfig.branches.end() ? branch_match{record.account}
                                                   : MatchBranchOffice(record.account, *office);
}

} // namespace

CLoginProgressDlg::CLoginProgressDlg(const host_login& record, int slot, QWidget* parent)
    : CTradeDialog(g_connectOptions.productTitle, parent), m_login(slot, LoginStyle::Silent)
{
    setObjectName("loginProgress");
    auto* banner = new CScrollBanner;
    CColorLabel* status = MakeStatusLine({});
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QBoxLayout* column = MakeColumn();
    column->addWidget(status);
    column->addWidget(banner);
    column->addLayout(MakeButtonRow({}, {MakeCancelButton("取 消")}));
    banner->StartScrolling();
    connect(this, &QDialog::finished, banner, &CScrollBanner::StopScrolling);

    connect(&m_login, &CLoginSequence::StatusChanged, status,
            [status](const QString& text) { status->SetText(text.simplified()); });
    connect(&m_login, &CLoginSequence::CallboardArrived, this,
            [this](const trade_notice& notice) { ShowNoticeOfDay(NoticeKind::Callboard, notice, this); });
    connect(&m_login, &CLoginSequence::Succeeded, this, &QDialog::accept);
    connect(&m_login, &CLoginSequence::Failed, this, &CLoginProgressDlg::Fail);
    QTimer::singleShot(0, this, [this, record] { Start(record); });
}

void CLoginProgressDlg::reject()
{
    m_login.Cancel();
    CTradeDialog::reject();
}

void CLoginProgressDlg::Start(const host_login& record)
{
    const std::optional<branch_match> match = MatchBranch(record);
    if (!match) {
        const QPointer self(this);
        PlainMessageBox(kNoBranchText);
        if (self)
            Fail(kNoBranchText);
        return;
    }
    login_form form{.credentials = {record.type, match->account, record.password, {}, FindBank(record.bankKeys)},
                    .branchNo = match->branchNo,
                    .branchName = match->branchName};
    SetLoginSecurity(form, record.securityMode, record.secondSecret);
    m_login.Start(std::move(form));
}

void CLoginProgressDlg::Fail(const QString& text)
{
    m_resultText = text;
    reject();
}
