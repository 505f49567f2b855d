#include "libs/skin/skin_button.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"

#include <QBitmap>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kTextMargin = 2;
constexpr int kIconGap = 4;

} // namespace

StateArt StateArt::Named(const QString& stem, int leftCap, int rightCap)
{
    return {stem + "_normal.svg", stem + "_down.svg", stem + "_hover.svg", leftCap, rightCap};
}

StateArt StateArt::Raised()
{
    return Named(":/common/skin/button", 6, 6);
}

StateArt StateArt::Flat()
{
    StateArt art = Named(":/common/skin/button", 3, 3);
    art.normal.clear();
    return art;
}

CSkinButton::CSkinButton(Kind kind, const QString& text, QWidget* parent) : QAbstractButton(parent), m_kind(kind)
{
    setText(text);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CSkinButton::LoadStateBitmaps(const StateArt& art)
{
    m_art = art;
    m_artSize = CGdiUtil::GetBitmapSize(art.normal.isEmpty() ? art.down : art.normal);
    updateGeometry();
    update();
}

void CSkinButton::SetTextColors(const QColor& normal, const QColor& down, const QColor& hover)
{
    m_looks[Normal].color = normal;
    m_looks[Down].color = down;
    m_looks[Hover].color = hover;
    update();
}

void CSkinButton::SetCheckedColor(const QColor& color)
{
    m_checkedColor = color;
    update();
}

void CSkinButton::Set3DColors(const QColor& topLeft, const QColor& bottomRight)
{
    m_frameTopLeft = topLeft;
    m_frameBottomRight = bottomRight;
    update();
}

void CSkinButton::SetFontStyles(int normal, int down, int hover)
{
    m_looks[Normal].fontStyle = normal;
    m_looks[Down].fontStyle = down;
    m_looks[Hover].fontStyle = hover;
    update();
}

void CSkinButton::SetFontHeights(int normal, int down, int hover)
{
    m_looks[Normal].fontHeight = normal;
    m_looks[Down].fontHeight = down < 0 ? normal : down;
    m_looks[Hover].fontHeight = hover < 0 ? normal : hover;
    updateGeometry();
    update();
}

void CSkinButton::SetTextOffsets(QPoint normal, QPoint down, QPoint hover)
{
    m_looks[Normal].offset = normal;
    m_looks[Down].offset = down;
    m_looks[Hover].offset = hover;
    update();
}

CSkinButton::State CSkinButton::GetDrawState() const
{
    const bool showsPress = m_kind == Kind::Push || m_kind == Kind::Framed;
    if (isChecked() || (isDown() && showsPress))
        return Down;
    return underMouse() && isEnabled() ? Hover : Normal;
}

QRegion CSkinButton::BuildRegion() const
{
    return QBitmap::fromImage(Face(GetDrawState(), 1).toImage().createAlphaMask());
}

QSize CSkinButton::sizeHint() const
{
    const int caps = m_art.leftCap + m_art.rightCap;
    QSize label(0, 0);
    if (m_kind != Kind::Latch && !text().isEmpty())
        label = QFontMetrics(StateFont(Normal)).size(0, text()) + QSize(2 * kTextMargin, 0);
    if (!icon().isNull())
        label = {label.width() + iconSize().width() + (label.isEmpty() ? 0 : kIconGap),
                 std::max(label.height(), iconSize().height())};
    return label.isEmpty() ? m_artSize : QSize(label.width() + caps, std::max(label.height(), m_artSize.height()));
}

// Put together in device pixels, so that no seam shows at a fractional scale.
QPixmap CSkinButton::Face(State state, qreal ratio) const
{
    const QString& art = state == Down ? m_art.down : state == Hover ? m_art.hover : m_art.normal;
    const bool sliced = m_art.leftCap + m_art.rightCap > 0;
    const QSize pixels = size() * ratio;
    const QPixmap source =
        CGdiUtil::Bitmap(art, {sliced ? qRound(m_artSize.width() * ratio) : pixels.width(), pixels.height()}, 1);
    const int left = qRound(m_art.leftCap * ratio);
    const int right = qRound(m_art.rightCap * ratio);
    const int height = pixels.height();

    QPixmap face(pixels.expandedTo({1, 1}));
    face.fill(Qt::transparent);
    QPainter painter(&face);
    if (left > 0)
        painter.drawPixmap(0, 0, source, 0, 0, left, height);
    painter.drawPixmap(QRect(left, 0, pixels.width() - left - right, height), source,
                       QRect(left, 0, source.width() - left - right, height));
    if (right > 0)
        painter.drawPixmap(pixels.width() - right, 0, source, source.width() - right, 0, right, height);
    painter.end();
    face.setDevicePixelRatio(ratio);
    return face;
}

QFont CSkinButton::StateFont(State state) const
{
    const StateLook& look = m_looks[state];
    QFont font = MakeFont("宋体", look.fontHeight, look.fontStyle & Semibold ? QFont::DemiBold : QFont::Normal);
    font.setItalic(look.fontStyle & Italic);
    font.setUnderline(look.fontStyle & Underline);
    return font;
}

void CSkinButton::paintEvent(QPaintEvent*)
{
    const State state = GetDrawState();
    QPainter painter(this);
    painter.drawPixmap(0, 0, Face(state, devicePixelRatio()));
    if (m_kind == Kind::Framed && state == Down)
        CGdiUtil::DrawBevel(painter, rect(), m_frameTopLeft, m_frameBottomRight);
    if (m_kind != Kind::Latch)
        DrawLabel(painter, state);
    if (hasFocus()) {
        painter.setPen(QPen(m_looks[state].color, 0, Qt::DotLine));
        painter.drawRect(rect().adjusted(std::max(m_art.leftCap - 2, 2), 2, -std::max(m_art.rightCap - 1, 3), -3));
    }
}

void CSkinButton::DrawLabel(QPainter& painter, State state) const
{
    QRect area = rect().translated(m_looks[state].offset);
    if (!icon().isNull()) {
        const bool alone = text().isEmpty();
        const QRect place = QStyle::alignedRect(Qt::LeftToRight, alone ? Qt::AlignCenter : Qt::AlignVCenter, iconSize(),
                                                alone ? area : area.adjusted(m_art.leftCap, 0, 0, 0));
        icon().paint(&painter, place, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        area.setLeft(place.right() + 1);
    }

    const QColor& color = isChecked() && m_checkedColor.isValid() ? m_checkedColor : m_looks[state].color;
    painter.setPen(isEnabled() ? color : palette().buttonText().color());
    painter.setFont(StateFont(state));
    if (m_kind == Kind::Tab) {
        area.adjust(m_art.leftCap + kTextMargin, 0, -m_art.rightCap, 0);
        painter.drawText(area, Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    } else {
        painter.drawText(area, Qt::AlignCenter, text());
    }
}

bool CSkinButton::hitButton(const QPoint& position) const
{
    return rect().contains(position) && (!m_shaped || BuildRegion().contains(position));
}

void CSkinButton::nextCheckState()
{
    if (m_kind != Kind::Push)
        setChecked(true);
}
