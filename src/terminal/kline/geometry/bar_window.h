// Which of the held bars are shown, and where each stands across the chart.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <ranges>

class BarWindow {
public:
    // The slots that stay empty to the right of the newest bar.
    static constexpr int kSpareSlots = 3;

    void SetWidth(int pixels);
    // A window at the newest bar stays there.
    void SetHeld(int count);
    // The right end stays where it is, unless a bar is to come to the middle.
    void SetWantedSlots(int wanted, std::optional<int> centre = {});
    void ZoomIn(std::optional<int> centre = {});
    void ZoomOut(std::optional<int> centre = {});
    // As far as there are bars.
    void ScrollTo(int first);
    void ScrollBars(int delta) { ScrollTo(m_first + delta); }
    void ScrollToNewest() { ScrollTo(m_held); }
    // By as little as brings the bar into view.
    void Reveal(int bar) { ScrollBars(bar < m_first ? bar - m_first : std::max(bar - Last(), 0)); }

    int Held() const { return m_held; }
    int WantedSlots() const { return m_wanted; }
    int First() const { return m_first; }
    int Count() const { return std::min(m_wanted, m_held - m_first); }
    int Last() const { return m_first + Count() - 1; }
    auto Shown() const { return std::views::iota(m_first, m_first + Count()); }
    bool IsShown(int bar) const { return bar >= m_first && bar <= Last(); }

    // In pixels: from one bar to the next, and the width of a bar's body.
    double Step() const { return m_step; }
    double Body() const { return m_body; }
    int HalfBody() const { return int(m_body / 2); }

    // The middle of any bar, shown or not.
    int X(int bar) const { return int(std::floor((bar - m_first) * m_step + m_body / 2 + 0.5)); }
    // The nearest held bar; of two, the later. 0 without bars.
    int BarAtX(int x) const;
    // Likewise among those that are shown.
    int ShownBarAtX(int x) const { return std::max(m_first, std::min(BarAtX(x), Last())); }

private:
    void Measure();

    int m_width = 0;
    int m_held = 0;
    int m_wanted = kSpareSlots + 1;
    int m_first = 0;
    double m_step = 0;
    double m_body = 0;
};
