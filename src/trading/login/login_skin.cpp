#include "trading/login/login_skin.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/skin_button.h"
#include "trading/controls/trade_look.h"

#include <QBitmap>
#include <QPainter>

namespace {

constexpr char kTopArt[] = ":/trading/art/login_top.svg";
constexpr char kBottomArt[] = ":/trading/art/login_bottom.svg";

constexpr int kSideWidth = 12;
constexpr int kAreaGap = 3; // takes the three-step frame
constexpr int kStripHeight = 17;
constexpr QRect kCloseButton{-15 - 20, 7, 20, 20}; // from the top right corner
constexpr QPoint kCaptionOrigin{12, 7};
constexpr int kCaptionPixels = 14;

// Both from the outside in.
constexpr QColor kEdgeColors[] = {{126, 126, 126}, {193, 193, 193}};
constexpr QColor kFrameColors[] = {{223, 223, 223}, {127, 127, 127}, {165, 165, 165}};

QColor SkinColor(int index)
{
    return TradeSkinColor("WTBKCOLOR", index);
}

QRegion ShapeOfArt(const QString& art, const QRect& place)
{
    return QRegion(CGdiUtil::Bitmap(art, place.size(), 1).mask()).translated(place.topLeft());
}

} // namespace

CLoginSkin::CLoginSkin() : m_top(CGdiUtil::GetBitmapSize(kTopArt)), m_bottom(CGdiUtil::GetBitmapSize(kBottomArt)) {}

QMargins CLoginSkin::Margins() const
{
    return {kSideWidth, m_top.height() + kAreaGap, kSideWidth, m_bottom.height() + kAreaGap};
}

QRegion CLoginSkin::Shape(QSize window) const
{
    const QRect middle(TopRect(window).bottomLeft(), BottomRect(window).topRight());
    return ShapeOfArt(kTopArt, TopRect(window)) + middle + ShapeOfArt(kBottomArt, BottomRect(window));
}

void CLoginSkin::Paint(QPainter& painter, QSize window, const QString& caption) const
{
    CGdiUtil::DrawBitmap(painter, kTopArt, TopRect(window));
    CGdiUtil::DrawBitmap(painter, kBottomArt, BottomRect(window));
    PaintMiddle(painter, window);

    QFont font = painter.font();
    font.setPixelSize(kCaptionPixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect line(kCaptionOrigin, QPoint(window.width() + kCloseButton.left(), kCloseButton.bottom()));
    painter.drawText(line, Qt::AlignVCenter, caption);
}

QAbstractButton* CLoginSkin::MakeCloseButton(QWidget* dialog) const
{
    auto* button = new CSkinButton(CSkinButton::Kind::Push, {}, dialog);
    button->setObjectName("close");
    button->setAccessibleName("关闭");
    button->setFocusPolicy(Qt::NoFocus);
    button->LoadStateBitmaps(StateArt::Flat());
    button->setIcon(CGdiUtil::Icon(":/common/icons/close.svg"));
    button->setIconSize({12, 12});
    return button;
}

void CLoginSkin::PlaceCloseButton(QWidget& button, QSize window) const
{
    button.setGeometry(kCloseButton.translated(window.width(), 0));
}

QRect CLoginSkin::BottomRect(QSize window) const
{
    return {0, window.height() - m_bottom.height(), window.width(), m_bottom.height()};
}

void CLoginSkin::PaintMiddle(QPainter& painter, QSize window) const
{
    const QRect middle = QRect({}, window).adjusted(0, m_top.height(), 0, -m_bottom.height());
    CGdiUtil::GradientRect(painter, middle, SkinColor(2), SkinColor(3), Qt::Vertical);
    for (int inset = 0; const QColor& color : kEdgeColors) {
        painter.fillRect(inset, middle.top(), 1, middle.height(), color);
        painter.fillRect(middle.right() - inset, middle.top(), 1, middle.height(), color);
        ++inset;
    }

    const QRect area = QRect({}, window) - Margins();
    for (int distance = kAreaGap; const QColor& color : kFrameColors) {
        CGdiUtil::DrawFrame(painter, area + QMargins(1, 1, 1, 1) * distance, color);
        --distance;
    }
    const QRect strip(area.topLeft(), QSize(area.width(), kStripHeight));
    CGdiUtil::GradientRect(painter, strip, SkinColor(0), SkinColor(1), Qt::Vertical);
    CGdiUtil::GradientRect(painter, area.adjusted(0, kStripHeight, 0, 0), SkinColor(1), SkinColor(0), Qt::Vertical);
}
