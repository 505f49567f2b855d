#include "trading/window/page_list.h"

#include "trading/login/security/security_service_view.h"
#include "trading/orders/batch_order_view.h"
#include "trading/orders/order_view.h"
#include "trading/query/query_pages.h"
#include "trading/services/service_pages.h"
#include "trading/window/web/web_pages.h"

void RegisterTradePages()
{
    RegisterOrderPages();
    RegisterBatchOrderPages();
    RegisterQueryPages();
    RegisterSecurityPages();
    RegisterWebPages();
    RegisterServicePages();
}
