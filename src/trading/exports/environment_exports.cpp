// The exports that set the library up and tear it down.

#include "libs/skin/soft_keyboard.h"
#include "libs/trade_records/build_number.h"
#include "platform/gbk.h"
#include "trading/controls/trade_message_dlg.h"
#include "trading/exports/qx.h"
#include "trading/pages/page_host.h"
#include "trading/session/host_link.h"
#include "trading/session/library_lifetime.h"

#include <QFile>

static_assert(sizeof(login_record) == 126);
static_assert(sizeof(qx_client_info) == 576);

int QX_Init_Environment(const char* brokerId, const char* homeDir, const char* userDir, const char* connectCfgPath,
                        int shellMode)
{
    SetTradeMessageDialog(RunTradeMessageDlg);
    return InitTradeEnvironment({FromGbk(brokerId), QFile::decodeName(homeDir), QFile::decodeName(userDir),
                                 QFile::decodeName(connectCfgPath), shellMode != 0});
}

int QX_Uninit()
{
    SoftKey_Close();
    if (g_pageHost)
        g_pageHost->LeaveTrading();
    UninitTradeEnvironment();
    return 1;
}

void QX_GetVersion(float* version, char* build)
{
    if (version)
        *version = kBuiltInVersion;
    if (build)
        qstrncpy(build, ToGbk(MakeBuildNo("Jun 21 2007", "11:35:10")).constData(), QX_BUILD_SIZE);
}

void QX_RegisterCallBack(host_quote_fn quoteFn, host_event_fn eventFn)
{
    g_hostQuoteFn = quoteFn;
    g_hostEventFn = eventFn;
}
