#include "libs/skin/skin_scroll_bar.h"

#include "libs/skin/gdi_util.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kShortestThumb = 40;
constexpr int kShortestTrack = 45;

} // namespace

ScrollBarColors ScrollBarColors::ForBackground(const QColor& background)
{
    constexpr int kDarkBelow = 100;
    const QColor arrow(142, 149, 162);
    if (std::max({background.red(), background.green(), background.blue()}) >= kDarkBelow)
        return {{220, 220, 220}, {236, 238, 243}, {237, 237, 239}, {190, 191, 205}, {180, 180, 189},
                {148, 149, 162}, {240, 240, 240}, arrow,           {255, 255, 255}};
    const auto lighter = [&](int amount) { return CGdiUtil::LightenColor(amount, background); };
    return {lighter(60), background,   lighter(80), background,     lighter(65),
            lighter(35), lighter(120), arrow,       {159, 166, 176}};
}

// Entry 0 is an outline that the bar does not draw.
ScrollBarColors ScrollBarColors::FromSkin(const QString& key)
{
    const auto entry = [&](int index) { return CGdiUtil::GetSkinColor(key, index); };
    return {entry(1), entry(2), entry(3), entry(4), entry(5), entry(6), entry(7), entry(8), entry(9)};
}

CSkinScrollBar::CSkinScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setRange(0, 0);
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &QScrollBar::actionTriggered, this, [this] {
        if (sliderPosition() != value()) {
            setValue(sliderPosition());
            emit Scrolled(value());
        }
    });
}

void CSkinScrollBar::SetColors(const ScrollBarColors& colors)
{
    m_colors = colors;
    update();
}

QSize CSkinScrollBar::sizeHint() const
{
    const QSize lying(2 * kThickness + kShortestTrack, kThickness);
    return IsHorizontal() ? lying : lying.transposed();
}

// Geometry and painting are worked out for a horizontal bar.
QTransform CSkinScrollBar::FromHorizontal() const
{
    return IsHorizontal() ? QTransform() : QTransform(0, 1, 1, 0, 0, 0);
}

int CSkinScrollBar::Along(const QMouseEvent& event) const
{
    return IsHorizontal() ? event.pos().x() : event.pos().y();
}

int CSkinScrollBar::ThumbLength() const
{
    const int64_t positions = int64_t(maximum()) - minimum() + 1;
    if (positions < 2 || TrackLength() < kShortestTrack)
        return 0;
    return std::max(int(TrackLength() / positions), kShortestThumb);
}

int CSkinScrollBar::ThumbStart() const
{
    return ButtonLength() +
           QStyle::sliderPositionFromValue(minimum(), maximum(), value(), TrackLength() - ThumbLength());
}

QRect CSkinScrollBar::ThumbRect() const
{
    if (ThumbLength() == 0)
        return {};
    return FromHorizontal().mapRect(QRect(ThumbStart(), 1, ThumbLength(), ButtonLength() - 1));
}

void CSkinScrollBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setTransform(FromHorizontal());
    const int side = ButtonLength() - 1;
    CGdiUtil::GradientRect(painter, {0, 0, Length(), side + 2}, m_colors.trackFirst, m_colors.trackSecond,
                           Qt::Vertical);
    if (TrackLength() > 0) {
        DrawArrow(painter, {1, 1, side, side}, -1);
        DrawArrow(painter, {Length() - ButtonLength(), 1, side, side}, 1);
    }
    if (ThumbLength() > 0)
        DrawGrip(painter, FromHorizontal().mapRect(ThumbRect()));
}

void CSkinScrollBar::DrawFace(QPainter& painter, const QRect& face) const
{
    painter.fillRect(face, m_colors.faceFill);
    CGdiUtil::DrawBevel(painter, face, m_colors.lightEdge, m_colors.darkEdge);
    CGdiUtil::GradientRect(painter, face.adjusted(2, 2, -1, -1), m_colors.faceFirst, m_colors.faceSecond, Qt::Vertical);
}

void CSkinScrollBar::DrawArrow(QPainter& painter, const QRect& button, int direction) const
{
    DrawFace(painter, button);
    const QPointF centre = QRectF(button).center();
    const QPointF reach(1.75 * direction, 0);
    const QPointF spread(0, 3.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_colors.arrow, 2));
    painter.drawPolyline(QPolygonF{centre - reach - spread, centre + reach, centre - reach + spread});
    painter.restore();
}

void CSkinScrollBar::DrawGrip(QPainter& painter, const QRect& thumb) const
{
    DrawFace(painter, thumb);
    const QPoint centre = thumb.center();
    for (int x = centre.x() - 3; x <= centre.x() + 3; x += 2) {
        painter.fillRect(x, centre.y() - 2, 1, 6, m_colors.grip);
        painter.fillRect(x + 1, centre.y() - 2, 1, 6, CGdiUtil::DarkenColor(100, m_colors.grip));
    }
}

void CSkinScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int along = Along(*event);
    if (along < ButtonLength() || along >= Length() - ButtonLength()) {
        const SliderAction step = along < ButtonLength() ? SliderSingleStepSub : SliderSingleStepAdd;
        setRepeatAction(step);
        triggerAction(step);
    } else if (ThumbLength() > 0) {
        // On a long list, centring a thumb that was grabbed off its middle would skip hundreds of rows.
        const bool onThumb = ThumbRect().contains(event->pos());
        m_grabOffset = onThumb ? along - ThumbStart() : ThumbLength() / 2;
        setSliderDown(true);
        if (!onThumb)
            DragThumbTo(along);
    }
}

void CSkinScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    if (isSliderDown() && ThumbLength() > 0)
        DragThumbTo(Along(*event));
}

void CSkinScrollBar::mouseReleaseEvent(QMouseEvent*)
{
    setRepeatAction(SliderNoAction);
    setSliderDown(false);
}

void CSkinScrollBar::DragThumbTo(int along)
{
    setSliderPosition(QStyle::sliderValueFromPosition(minimum(), maximum(), along - m_grabOffset - ButtonLength(),
                                                      TrackLength() - ThumbLength()));
}

void SetSkinScrollBars(QAbstractScrollArea& area, const ScrollBarColors& colors)
{
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        auto* bar = new CSkinScrollBar(orientation);
        bar->SetColors(colors);
        orientation == Qt::Vertical ? area.setVerticalScrollBar(bar) : area.setHorizontalScrollBar(bar);
    }
}
