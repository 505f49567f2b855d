// The panes of a chart and the items in them. It keeps the settings of the user's indicators as they change.
#pragma once

#include "terminal/kline/geometry/pane_layout.h"
#include "terminal/kline/items/kline_item.h"

struct kline_pane {
    // Null when the pane does not hold it.
    kline_item* Find(const ItemKey& key) const;
    kline_item* FirstOfKind(ItemKind kind) const;

    std::vector<kline_item*> items; // never empty; the main pane's first is the chart's own price line
    PaneRects rects;
    ValueRange range; // with its margins
};

// An item that two panes show is there once.
class PaneSet {
public:
    // As the settings have them; a small chart has the prices and the volume.
    explicit PaneSet(bool small);

    int Count() const { return int(m_panes.size()); }
    kline_pane& operator[](int pane) { return m_panes[pane]; }
    const kline_pane& operator[](int pane) const { return m_panes[pane]; }
    auto begin() const { return m_panes.begin(); }
    auto end() const { return m_panes.end(); }
    // In the order of their making.
    std::span<const std::unique_ptr<kline_item>> Items() const { return m_items; }
    const kline_item& PriceLine() const { return *m_items.front(); }
    std::vector<SecurityId> Overlays() const;

    // The pane that takes a chosen indicator. It is the main pane only when there is no other.
    int Selected() const { return m_selected > 0 && m_selected < Count() ? m_selected : Count() - 1; }
    void Select(int pane) { m_selected = pane; }

    // A formula that is drawn over the prices goes to the main pane, or leaves it when it is there already; no other
    // can go there. False when the pane is a zoomed one, which cannot change.
    bool SetPaneIndicator(int pane, const ItemKey& key);
    // An overlay, or a trading system or colour K-line in place of the one there is.
    void AddToMainPane(const ItemKey& key);
    // A pane goes with its last item. The chart's own price line stays.
    void RemovePaneItem(int pane, const ItemKey& key);
    void RemoveOverlays();
    // `to` may be Count(), for a new pane at the bottom. Nothing happens when that pane has the item, or no room.
    void MoveItem(const ItemKey& key, int from, int to, bool keepOld);

    void SetPaneCount(int count);
    // Gives a lower pane the room of all the lower panes, or brings the others back.
    void ToggleZoom(int pane);
    bool IsZoomed() const { return !m_unzoomed.empty(); }
    int UnzoomedCount() const { return IsZoomed() ? int(m_unzoomed.size()) : Count(); }

    // All items are computed again at the next ComputeItems.
    void Outdate();

private:
    kline_item* MakeItem(const ItemKey& key);
    void AddPane(const ItemKey& key) { m_panes.push_back({{MakeItem(key)}}); }
    void SetMainIndicator(const ItemKey& key);
    ItemKey IndicatorForNewPane();
    void RememberClosed(const ItemKey& key);
    // Gives the position that the pane has afterwards.
    int EndZoom(int pane = 0);
    void ReleaseUnused();

    std::vector<std::unique_ptr<kline_item>> m_items;
    std::vector<kline_pane> m_panes;
    std::vector<kline_pane> m_unzoomed; // while a pane is zoomed; its main pane is out of date
    int m_zoomedPane = 0;
    int m_selected = 0;
    std::vector<ItemKey> m_closedStack;
};
