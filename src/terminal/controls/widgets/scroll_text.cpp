#include "terminal/controls/widgets/scroll_text.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"
#include "terminal/core/common/message_box.h"

#include <QPainter>

namespace {

constexpr int kStepMilliseconds = 40;
constexpr int kLineGap = 6;

// By ScrollLine::Style.
constexpr struct {
    int height;
    int weight;
    Qt::GlobalColor color;
} kTextStyles[] = {{12, QFont::Medium, Qt::white},
                   {12, QFont::Medium, Qt::cyan},
                   {16, QFont::Medium, Qt::yellow},
                   {19, QFont::Bold, Qt::red}};

} // namespace

std::vector<ScrollLine> AboutLines()
{
    using enum ScrollLine::Style;
    return {{":/terminal/controls/emblem.svg", Picture},
            {g_programTitle, Title},
            {},
            {"行情", Heading},
            {"沪深两市与扩展市场的实时报价"},
            {"分时走势、成交明细与综合排名"},
            {},
            {"分析", Heading},
            {"多周期Ｋ线、技术指标与画线工具"},
            {"板块、预警与自定义版面"},
            {},
            {"交易", Heading},
            {"委托、撤单与查询"},
            {},
            {"感谢每一位使用者的意见和建议", Note},
            {"投资有风险，入市须谨慎", Note},
            {},
            {},
            {}};
}

CScrollTextDlg::CScrollTextDlg(std::vector<ScrollLine> lines, QWidget* parent)
    : QWidget(parent), m_lines(std::move(lines))
{
    for (const auto& [text, style] : m_lines) {
        m_sizes.push_back(style == ScrollLine::Picture ? CGdiUtil::GetBitmapSize(text)
                                                       : QSize(0, kTextStyles[style].height));
        m_totalHeight += m_sizes.back().height() + kLineGap;
    }
}

void CScrollTextDlg::ScrollBy(int pixels)
{
    m_scrolled += pixels;
    // Once the first round has left the window, every round looks the same.
    if (m_totalHeight > 0 && m_scrolled >= height() + m_totalHeight)
        m_scrolled = height() + (m_scrolled - height()) % m_totalHeight;
    update();
}

void CScrollTextDlg::showEvent(QShowEvent*)
{
    m_timer.start(kStepMilliseconds, this);
}

void CScrollTextDlg::hideEvent(QHideEvent*)
{
    m_timer.stop();
}

void CScrollTextDlg::timerEvent(QTimerEvent*)
{
    ScrollBy(1);
}

void CScrollTextDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    int y = height() - m_scrolled;
    for (size_t i = 0; y < height() && !m_lines.empty(); i = (i + 1) % m_lines.size()) {
        const auto& [text, style] = m_lines[i];
        const QSize size = m_sizes[i];
        if (style == ScrollLine::Picture) {
            CGdiUtil::DrawBitmap(painter, text, {QPoint((width() - size.width()) / 2, y), size});
        } else {
            painter.setFont(MakeFont("宋体", size.height(), kTextStyles[style].weight));
            painter.setPen(kTextStyles[style].color);
            painter.drawText(QRect(0, y, width(), size.height()), int(Qt::AlignCenter) | Qt::TextDontClip, text);
        }
        y += size.height() + kLineGap;
    }
}
