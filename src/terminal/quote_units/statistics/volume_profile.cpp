#include "terminal/quote_units/statistics/volume_profile.h"

#include "libs/skin/colors.h"
#include "libs/skin/gdi_util.h"
#include "terminal/controls/draw/canvas.h"

namespace {

constexpr int kHighestBar = 20;

} // namespace

void VolumeProfile::SetLevels(std::vector<Level> levels, int decimals, bool isIndex)
{
    m_levels = std::move(levels);
    m_decimals = decimals;
    m_isIndex = isIndex;
    update();
}

void VolumeProfile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromColorRef(0xF0F0F0));
    const QRect frame = RectOf(fontMetrics().horizontalAdvance("00000.00") + 6, 4, width() - 10, height() - 4);
    CGdiUtil::DrawFrame(painter, frame, FromColorRef(0xC8C8C8));
    if (m_levels.empty())
        return;
    const QRect plot = frame.adjusted(1, 1, -1, -1);
    DrawBars(painter, plot);
    DrawPrices(painter, plot);
}

QRect VolumeProfile::RowOf(const QRect& plot, int level) const
{
    const auto edge = [&](int i) { return plot.bottom() + 1 - int(int64_t(plot.height()) * i / std::ssize(m_levels)); };
    return RectOf(plot.left(), edge(level + 1), plot.right() + 1, edge(level));
}

void VolumeProfile::DrawBars(QPainter& painter, const QRect& plot) const
{
    const int64_t mostBought = std::ranges::max(m_levels, {}, &Level::bought).bought;
    const int64_t mostSold = std::ranges::max(m_levels, {}, &Level::sold).sold;
    if (mostBought + mostSold == 0)
        return;
    const auto length = [&](int64_t volume) { return int(volume * plot.width() / (mostBought + mostSold)); };
    const int centre = plot.left() + length(mostBought);

    for (int i = 0; const Level& level : m_levels) {
        // With more levels than pixels, those whose row has no height are left out.
        const QRect row = RowOf(plot, i++);
        const int height = std::min(row.height() > 3 ? row.height() - 1 : row.height(), kHighestBar);
        const auto bar = [&](int left, int64_t volume, uint32_t from, uint32_t to) {
            if (const QRect rect(left, row.top() + (row.height() - height) / 2, length(volume), height);
                !rect.isEmpty())
                CGdiUtil::GradientRect(painter, rect, FromColorRef(from), FromColorRef(to), Qt::Vertical);
        };
        if (m_isIndex) {
            bar(plot.left(), level.bought, 0xFF0000, 0xB40000);
        } else {
            bar(centre - length(level.bought), level.bought, 0x2828FF, 0x0000D2);
            bar(centre, level.sold, 0x00FF00, 0x00B400);
        }
    }
}

// From the top down, each beside its own row, as many as there is room for.
void VolumeProfile::DrawPrices(QPainter& painter, const QRect& plot) const
{
    const int height = fontMetrics().height();
    painter.setPen(Qt::black);
    for (int i = int(m_levels.size()) - 1, freeFrom = 0; i >= 0; --i) {
        const int top = std::max(RowOf(plot, i).center().y() - height / 2, 0);
        if (top < freeFrom || top + height > this->height())
            continue;
        painter.drawText(QRect(0, top, plot.left() - 4, height), Qt::AlignRight | Qt::AlignVCenter,
                         FormatNumber(m_levels[i].price, m_decimals).trimmed());
        freeFrom = top + height - 2;
    }
}
