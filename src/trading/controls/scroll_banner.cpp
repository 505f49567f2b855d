#include "trading/controls/scroll_banner.h"

#include "libs/skin/gdi_util.h"

#include <QPainter>

namespace {

constexpr char kArt[] = ":/trading/art/banner.svg";
constexpr std::chrono::milliseconds kFrameTime{40};
constexpr int kStep = 2;

} // namespace

CScrollBanner::CScrollBanner(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_timer.setInterval(kFrameTime);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_offset = m_offset < width() ? m_offset + kStep : 0;
        update();
    });
}

QSize CScrollBanner::sizeHint() const
{
    return CGdiUtil::GetBitmapSize(kArt);
}

void CScrollBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const int x : {m_offset - width(), m_offset})
        CGdiUtil::DrawBitmap(painter, kArt, rect().translated(x, 0));
}
