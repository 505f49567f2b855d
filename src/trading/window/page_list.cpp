#include "trading/window/page_list.h"

#include "trading/login/security/security_service_view.h"
#include "trading/orders/batch_order_view.h"
#include "trading/orders/order_view.h"
#include "trading/query/query_pages.h"
#include "trading/services/service_pages.h"
#include "trading/special/basket_order_view.h"
#include "trading/special/conditional_order_view.h"
#include "trading/special/convertible_bond_view.h"
#include "trading/special/custom_portfolio_view.h"
#include "trading/special/designated_trade_view.h"
#include "trading/special/futures_order_view.h"
#include "trading/special/futures_statement_view.h"
#include "trading/special/margin_order_view.h"
#include "trading/special/parked_order_view.h"
#include "trading/window/web/web_pages.h"

void RegisterTradePages()
{
    RegisterOrderPages();
    RegisterBatchOrderPages();
    RegisterQueryPages();
    RegisterMarginPages();
    RegisterFuturesPages();
    RegisterConditionalOrderPage();
    RegisterFuturesStatementPage();
    RegisterConvertibleBondPage();
    RegisterSecurityPages();
    RegisterWebPages();
    RegisterParkedOrderPages();
    RegisterDesignatedTradePages();
    RegisterPortfolioPages();
    RegisterBasketPages();
    RegisterServicePages();
}
