#include "terminal/units/charts/overlay_memory.h"

#include "terminal/core/capital/stock_info.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"

namespace {

std::vector<SecurityId> AutomaticOverlays(const overlay_memory& memory, const stock_code_record& own)
{
    std::vector<SecurityId> list;
    if (memory.autoIndex && IsMainMarket(own.market))
        list.push_back({own.market, own.market == MARKET_SZ ? "399001" : "999999"});
    if (memory.autoUnderlying && IsWarrant(GetSecurityKind(&own))) {
        for (const stock_relation_record& related : g_stockInfo.GetRelations(&own)) {
            const SecurityKind kind = GetSecurityKind(related.market, related.code.Text());
            if (kind == SecurityKind::SzAShare || kind == SecurityKind::ShAShare)
                list.push_back({related.market, related.code.Text()});
        }
    }
    std::erase(list, own.Id());
    return list;
}

} // namespace

std::vector<SecurityId> BuildOverlayList(const overlay_memory& memory, const stock_code_record& own)
{
    std::vector<SecurityId> list = memory.IsAutomatic() ? AutomaticOverlays(memory, own) : memory.remembered;
    std::erase_if(list, [](const SecurityId& id) { return !g_stockTable->FindRecord(id.code, id.market); });
    list.resize(std::min<size_t>(list.size(), kMaxOverlays));
    return list;
}
