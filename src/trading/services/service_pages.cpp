#include "trading/services/service_pages.h"

#include "trading/pages/page_table.h"
#include "trading/services/agreement_view.h"
#include "trading/services/bank_balance_view.h"
#include "trading/services/bank_transfer_view.h"
#include "trading/services/change_password_view.h"
#include "trading/services/client_info_view.h"
#include "trading/services/web_user_bind_view.h"

void RegisterServicePages()
{
    RegisterPages({PageId::BankTransfer}, {MakePage<CBankTransferView>, false, "zzfx.txt"});
    RegisterPages({PageId::BankBalance}, {MakePage<CBankBalanceView>});
    RegisterPages({PageId::ChangePassword}, {MakePage<CChangePasswordView>});
    RegisterPages({PageId::Agreements}, {MakePage<CAgreementView>});
    RegisterPages({PageId::ClientInfo}, {MakePage<CClientInfoView>});
    RegisterPages({PageId::WebUserBinding}, {MakePage<CWebUserBindView>});
}
