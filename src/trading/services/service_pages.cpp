#include "trading/services/service_pages.h"

#include "trading/pages/page_table.h"
#include "trading/services/agreement_view.h"
#include "trading/services/bank_balance_view.h"
#include "trading/services/bank_transfer_view.h"
#include "trading/services/change_password_view.h"
#include "trading/services/client_info_view.h"
#include "trading/services/etf_view.h"
#include "trading/services/fund_account_open_view.h"
#include "trading/services/fund_account_request_view.h"
#include "trading/services/fund_trade_view.h"
#include "trading/services/listed_fund_view.h"
#include "trading/services/web_user_bind_view.h"
#include "trading/session/settings/trade_settings.h"

namespace {

// Where the centre keeps no data of its customers, the short application serves.
std::unique_ptr<CTradeView> MakeAccountOpening(PageId id)
{
    if (g_serverOptions.noFundAccountQuery)
        return std::make_unique<CFundAccountRequestView>(id);
    return std::make_unique<CFundAccountOpenView>(id);
}

} // namespace

void RegisterServicePages()
{
    RegisterListedFundPage();
    RegisterEtfPages();
    RegisterPages({PageId::BankTransfer}, {MakePage<CBankTransferView>, false, "zzfx.txt"});
    RegisterPages({PageId::BankBalance}, {MakePage<CBankBalanceView>});
    RegisterPages({PageId::ChangePassword}, {MakePage<CChangePasswordView>});
    RegisterPages({PageId::Agreements}, {MakePage<CAgreementView>});
    RegisterPages({PageId::ClientInfo}, {MakePage<CClientInfoView>});
    RegisterPages({PageId::WebUserBinding}, {MakePage<CWebUserBindView>});
    RegisterPages({PageId::OpenWealthAccount}, {MakeAccountOpening, false, "lcfx.txt"});
    RegisterPages({PageId::OpenFundAccount}, {MakeAccountOpening, false, "jjfx.txt"});
    RegisterFundTradePages();
}
