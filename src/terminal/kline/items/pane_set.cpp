#include "terminal/kline/items/pane_set.h"

#include "terminal/core/settings/user_settings.h"

namespace {

constexpr size_t kMaxPaneItems = 16;
constexpr size_t kMaxClosed = 16;

// Null for a pane that has no entry in the settings.
QString* FavouriteOf(int pane)
{
    return pane >= 1 && pane <= std::ssize(g_settings.favUseZb) ? &g_settings.favUseZb[pane - 1] : nullptr;
}

std::optional<ItemKey> FindFavourite(int pane)
{
    return FavouriteOf(pane) ? FindItemByName(*FavouriteOf(pane)) : std::nullopt;
}

ItemKey BuiltIn(const QString& name)
{
    return FindItemByName(name).value_or(ItemKey{ItemKind::Indicator, 0});
}

} // namespace

kline_item* kline_pane::Find(const ItemKey& key) const
{
    const auto found = std::ranges::find(items, key, &kline_item::key);
    return found == items.end() ? nullptr : *found;
}

kline_item* kline_pane::FirstOfKind(ItemKind kind) const
{
    const auto found = std::ranges::find_if(items, [=](const kline_item* item) { return item->key.kind == kind; });
    return found == items.end() ? nullptr : *found;
}

PaneSet::PaneSet(bool small)
{
    AddPane({});
    QString& mainName = g_settings.firstChartZb;
    if (mainName.isEmpty())
        mainName = "MA2";
    if (g_settings.drawMainZb) {
        if (!FindItemByName(mainName))
            mainName = "MA";
        m_panes[0].items.push_back(MakeItem(BuiltIn(mainName)));
    }

    if (small)
        AddPane(BuiltIn("VOL"));
    else
        while (Count() < std::clamp(g_settings.zbWinNum, 1, kMaxPanes))
            AddPane(FindFavourite(Count()).value_or(BuiltIn(Count() == 1 ? "KDJ" : "VOL")));
}

std::vector<SecurityId> PaneSet::Overlays() const
{
    std::vector<SecurityId> overlays;
    for (const kline_item* item : m_panes[0].items)
        if (item->key.IsOverlay())
            overlays.push_back(item->key.overlay);
    return overlays;
}

kline_item* PaneSet::MakeItem(const ItemKey& key)
{
    const auto found = std::ranges::find_if(m_items, [&](const auto& item) { return item->key == key; });
    return found != m_items.end() ? found->get() : m_items.emplace_back(std::make_unique<kline_item>(key)).get();
}

void PaneSet::ReleaseUnused()
{
    if (IsZoomed())
        m_unzoomed[0] = m_panes[0];
    const std::vector<kline_pane>& panes = IsZoomed() ? m_unzoomed : m_panes;
    std::erase_if(m_items, [&](const auto& item) {
        return std::ranges::none_of(panes, [&](const kline_pane& pane) { return pane.Find(item->key); });
    });
}

bool PaneSet::SetPaneIndicator(int pane, const ItemKey& key)
{
    const bool overPrices = key.kind == ItemKind::Indicator && key.Formula()->style & STYLE_MAIN_CHART;
    if (overPrices || (pane == 0 && key.kind == ItemKind::SpecialLine)) {
        SetMainIndicator(key);
    } else if (pane > 0) {
        if (IsZoomed())
            return false;
        std::vector<kline_item*>& items = m_panes[pane].items;
        items[0] = MakeItem(key);
        items.erase(std::remove(items.begin() + 1, items.end(), items[0]), items.end());
        if (QString* favourite = FavouriteOf(pane))
            *favourite = items[0]->Name();
    }
    ReleaseUnused();
    return true;
}

// The main pane has one indicator and one special line at most, besides what was dragged there.
void PaneSet::SetMainIndicator(const ItemKey& key)
{
    kline_pane& main = m_panes[0];
    const bool wasShown = main.Find(key);
    std::erase_if(main.items, [&](const kline_item* item) {
        return item->key.kind == key.kind && (key.kind == ItemKind::SpecialLine || item->HasStyle(STYLE_MAIN_CHART));
    });
    if (!wasShown)
        main.items.push_back(MakeItem(key));
    if (key.kind == ItemKind::Indicator) {
        g_settings.firstChartZb = key.Formula()->name;
        g_settings.drawMainZb = !wasShown;
    }
}

void PaneSet::AddToMainPane(const ItemKey& key)
{
    std::erase_if(m_panes[0].items, [&](const kline_item* item) {
        return key.IsOverlay() ? item->key == key : item->key.kind == key.kind;
    });
    m_panes[0].items.push_back(MakeItem(key));
    ReleaseUnused();
}

void PaneSet::RemovePaneItem(int pane, const ItemKey& key)
{
    const kline_item* item = m_panes[pane].Find(key);
    if (!item || item == &PriceLine())
        return;
    if (pane > 0)
        pane = EndZoom(pane);
    else if (item->HasStyle(STYLE_MAIN_CHART))
        g_settings.drawMainZb = 0;

    RememberClosed(key);
    std::erase(m_panes[pane].items, item);
    if (m_panes[pane].items.empty())
        m_panes.erase(m_panes.begin() + pane);
    ReleaseUnused();
}

void PaneSet::RemoveOverlays()
{
    std::erase_if(m_panes[0].items, [](const kline_item* item) { return item->key.IsOverlay(); });
    ReleaseUnused();
}

void PaneSet::MoveItem(const ItemKey& key, int from, int to, bool keepOld)
{
    const bool toNewPane = to == Count();
    if (toNewPane ? UnzoomedCount() >= kMaxPanes : m_panes[to].Find(key) || m_panes[to].items.size() >= kMaxPaneItems)
        return;
    if (IsZoomed() && to == 1)
        to = m_zoomedPane;
    from = EndZoom(from);
    if (toNewPane)
        AddPane(key);
    else
        m_panes[to].items.push_back(MakeItem(key));
    if (!keepOld)
        RemovePaneItem(from, key);
}

void PaneSet::SetPaneCount(int count)
{
    EndZoom();
    count = std::clamp(count, 1, kMaxPanes);
    while (Count() < count)
        AddPane(IndicatorForNewPane());
    for (; Count() > count; m_panes.pop_back()) {
        for (const kline_item* item : m_panes.back().items) {
            if (QString* favourite = FavouriteOf(Count() - 1))
                *favourite = item->Name();
            RememberClosed(item->key);
        }
    }
    ReleaseUnused();
}

ItemKey PaneSet::IndicatorForNewPane()
{
    if (const std::optional<ItemKey> favourite = FindFavourite(Count()))
        return *favourite;
    if (m_closedStack.empty()) {
        const auto defaults = user_settings().favUseZb;
        return BuiltIn(defaults[(Count() - 1) % defaults.size()]);
    }
    ItemKey closed = m_closedStack.back();
    m_closedStack.pop_back();
    return closed;
}

void PaneSet::RememberClosed(const ItemKey& key)
{
    if (key.kind == ItemKind::Indicator)
        m_closedStack.push_back(key);
    if (m_closedStack.size() == kMaxClosed)
        m_closedStack.clear();
}

void PaneSet::ToggleZoom(int pane)
{
    if (IsZoomed()) {
        EndZoom();
    } else if (Count() > 2) {
        m_zoomedPane = pane;
        m_unzoomed = m_panes;
        m_panes = {m_unzoomed[0], m_unzoomed[pane]};
    }
}

int PaneSet::EndZoom(int pane)
{
    if (!IsZoomed())
        return pane;
    m_unzoomed[0] = m_panes[0];
    m_panes = std::exchange(m_unzoomed, {});
    m_selected = m_zoomedPane;
    return pane == 0 ? 0 : m_zoomedPane;
}

void PaneSet::Outdate()
{
    for (const auto& item : m_items)
        item->bars = nullptr;
}
