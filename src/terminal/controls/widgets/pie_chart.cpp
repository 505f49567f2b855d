#include "terminal/controls/widgets/pie_chart.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"
#include "platform/format.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kFullCircle = 360;
constexpr int kWidestUnlabelled = 25;
constexpr qreal kPercentRadius = 0.6;

// Qt counts anticlockwise from three o'clock.
int ToQtAngle(int clockwiseFromTop)
{
    return 90 - clockwiseFromTop;
}

} // namespace

CPieChartCtrl::CPieChartCtrl(QWidget* parent) : QWidget(parent)
{
    setFont(MakeFont("宋体", 12));
    setCursor(Qt::CrossCursor);
}

void CPieChartCtrl::AddSlice(const QColor& color, const QColor& textColor, int angle, const QString& label)
{
    m_slices.push_back({color, textColor, std::clamp(angle, 0, kFullCircle), label});
    update();
}

void CPieChartCtrl::RemoveAllSlices()
{
    m_slices.clear();
    update();
}

void CPieChartCtrl::SetTitle(const QString& title)
{
    m_title = title;
    update();
}

QRect CPieChartCtrl::PieRect() const
{
    const int titleRoom = m_title.isEmpty() ? 0 : 2 * fontMetrics().height();
    int legendRoom = 0;
    for (const Slice& slice : m_slices)
        if (!slice.label.isEmpty())
            legendRoom = std::max(legendRoom, fontMetrics().horizontalAdvance(slice.label) + fontMetrics().height());
    const int room = std::max(width() - legendRoom, 0);
    const int side = std::clamp(height() - titleRoom, 0, room);
    return {(room - side) / 2, height() - side, side, side};
}

void CPieChartCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawSlices(painter);
    painter.setPen(palette().windowText().color());
    DrawLegend(painter);
    painter.drawText(rect().adjusted(1, 1, 0, 0), Qt::AlignTop, m_title);
}

void CPieChartCtrl::DrawSlices(QPainter& painter) const
{
    const QRectF pie = PieRect();
    const QPen line = palette().button().color();
    painter.setPen(line);
    painter.setBrush(QColor(Qt::blue));
    painter.drawEllipse(pie);

    int start = m_startAngle;
    for (const Slice& slice : m_slices) {
        painter.setPen(line);
        painter.setBrush(slice.color);
        if (slice.angle == kFullCircle)
            painter.drawEllipse(pie);
        else if (slice.angle > 0)
            painter.drawPie(pie, ToQtAngle(start) * 16, -slice.angle * 16);
        start += slice.angle;
    }

    start = m_startAngle;
    for (const Slice& slice : m_slices) {
        if (slice.angle > kWidestUnlabelled) {
            const QPointF shift =
                QLineF::fromPolar(kPercentRadius * pie.height() / 2, ToQtAngle(start + slice.angle / 2)).p2();
            painter.setPen(slice.textColor);
            painter.drawText(pie.translated(shift), Qt::AlignCenter,
                             Format("%.0f%%", slice.angle * 100.0 / kFullCircle));
        }
        start += slice.angle;
    }
}

void CPieChartCtrl::DrawLegend(QPainter& painter) const
{
    const int side = fontMetrics().height();
    QRect square(width() - side, 0, side, side);
    for (const Slice& slice : m_slices) {
        if (slice.label.isEmpty())
            continue;
        painter.fillRect(square, slice.color);
        CGdiUtil::DrawBevel(painter, square, palette().dark().color(), palette().light().color());
        painter.drawText(QRect(0, square.top(), square.left() - 3, side), Qt::AlignRight | Qt::AlignVCenter,
                         slice.label);
        square.translate(0, side);
    }
}

void CPieChartCtrl::mousePressEvent(QMouseEvent* event)
{
    m_dragX = event->pos().x();
}

void CPieChartCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int x = event->pos().x();
    m_startAngle = (m_startAngle + x - std::exchange(m_dragX, x)) % kFullCircle;
    update();
}
