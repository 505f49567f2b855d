#include "trading/query/query_pages.h"

#include "trading/pages/page_table.h"
#include "trading/query/holder_list_view.h"
#include "trading/query/query_view.h"
#include "trading/query/statement_view.h"

namespace {

std::unique_ptr<CTradeView> MakeQueryPage(PageId id)
{
    switch (StructId(FunctionOf(id))) {
    case StructId::Funds: return MakePage<CBalanceView>(id);
    case StructId::Statement: return MakePage<CStatementView>(id);
    default: return MakePage<CQueryView>(id);
    }
}

} // namespace

void RegisterQueryPages()
{
    RegisterQueryPage({MakeQueryPage});
    RegisterPages({PageId::HolderList}, {MakePage<CHolderListView>});
}
