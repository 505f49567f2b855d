#include "trading/window/page_list.h"

void RegisterTradePages() {}
