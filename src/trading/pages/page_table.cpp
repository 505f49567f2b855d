#include "trading/pages/page_table.h"

#include <map>
#include <optional>

namespace {

std::map<PageId, page_kind> kinds;
std::optional<page_kind> queryKind;

} // namespace

void RegisterPages(std::initializer_list<PageId> ids, const page_kind& kind)
{
    for (const PageId id : ids)
        kinds[id] = kind;
}

void RegisterQueryPage(const page_kind& kind)
{
    queryKind = kind;
}

const page_kind* FindPageKind(PageId id)
{
    if (IsQueryPage(id))
        return queryKind ? &*queryKind : nullptr;
    const auto found = kinds.find(id);
    return found == kinds.end() ? nullptr : &found->second;
}
