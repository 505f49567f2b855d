#include "trading/window/page_list.h"

#include "trading/window/web/web_pages.h"

void RegisterTradePages()
{
    RegisterWebPages();
}
