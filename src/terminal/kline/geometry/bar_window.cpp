#include "terminal/kline/geometry/bar_window.h"

#include <span>

namespace {

constexpr int kFewestZoomedSlots = 8;
constexpr double kWidestStepOfFewBars = 48;

struct ZoomStep {
    int from; // at least so many slots
    int by;
};

constexpr ZoomStep kZoomInSteps[] = {{1700, 500}, {1200, 400}, {800, 300}, {500, 200}, {300, 100},
                                     {200, 50},   {100, 40},   {40, 20},   {20, 10},   {0, 5}};
constexpr ZoomStep kZoomOutSteps[] = {{1700, 1000}, {1200, 500}, {800, 400}, {500, 300}, {300, 200}, {200, 100},
                                      {100, 50},    {60, 40},    {20, 20},   {10, 10},   {0, 5}};

int StepAt(std::span<const ZoomStep> steps, int wanted)
{
    return std::ranges::find_if(steps, [=](const ZoomStep& step) { return wanted >= step.from; })->by;
}

} // namespace

void BarWindow::SetWidth(int pixels)
{
    m_width = std::max(pixels, 0);
    Measure();
}

void BarWindow::SetHeld(int count)
{
    const bool atNewest = Last() == m_held - 1;
    const int added = count - m_held;
    m_held = count;
    Measure();
    ScrollBars(atNewest ? added : 0);
}

void BarWindow::SetWantedSlots(int wanted, std::optional<int> centre)
{
    const int last = Last();
    m_wanted = std::max(wanted, kSpareSlots + 1);
    Measure();
    ScrollTo(centre ? *centre - m_wanted / 2 : last == m_held - 1 ? m_held : last - m_wanted + 1);
}

void BarWindow::ZoomIn(std::optional<int> centre)
{
    if (m_wanted > kFewestZoomedSlots)
        SetWantedSlots(std::max(m_wanted - StepAt(kZoomInSteps, m_wanted), kFewestZoomedSlots), centre);
}

void BarWindow::ZoomOut(std::optional<int> centre)
{
    // A short history may still shrink until its bars are thin.
    constexpr double kThinBody = 4;
    if (m_wanted < m_held + kSpareSlots || m_body >= kThinBody)
        SetWantedSlots(m_wanted + StepAt(kZoomOutSteps, m_wanted), centre);
}

void BarWindow::ScrollTo(int first)
{
    m_first = m_held < m_wanted ? 0 : std::clamp(first, 0, m_held - m_wanted + kSpareSlots);
}

int BarWindow::BarAtX(int x) const
{
    if (m_held == 0 || m_step <= 0)
        return 0;
    int bar = int(std::clamp(m_first + std::floor((x - m_body / 2) / m_step), 0.0, m_held - 1.0));
    if (bar + 1 < m_held && X(bar + 1) - x <= x - X(bar))
        ++bar;
    return bar;
}

void BarWindow::Measure()
{
    m_step = double(m_width) / m_wanted;
    if (m_held < m_wanted)
        m_step = std::min(m_step, kWidestStepOfFewBars);
    m_body = m_step >= 3 ? m_step - std::max(2.0, m_step / 4) : std::min(1.0, m_step);
}
