#include "libs/skin/gdi_util.h"

#include "libs/skin/look.h"
#include "platform/files.h"
#include "platform/format.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>

namespace {

int MulDiv(int value, int numerator, int denominator)
{
    return (value * numerator + denominator / 2) / denominator;
}

QColor MapChannels(const QColor& color, auto map)
{
    return {map(color.red()), map(color.green()), map(color.blue())};
}

QPixmap Render(const QString& art, QSize pixels, const QColor& tint)
{
    QPixmap picture(pixels);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QSvgRenderer(art).render(&painter);
    if (tint.isValid()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(picture.rect(), tint);
    }
    return picture;
}

} // namespace

void CGdiUtil::GradientRect(QPainter& painter, const QRect& rect, const QColor& from, const QColor& to,
                            Qt::Orientation direction)
{
    const QRectF area(rect);
    QLinearGradient gradient(area.topLeft(), direction == Qt::Horizontal ? area.topRight() : area.bottomLeft());
    gradient.setStops({{0, from}, {1, to}});
    painter.fillRect(rect, gradient);
}

void CGdiUtil::DrawFrame(QPainter& painter, const QRect& rect, const QColor& color)
{
    DrawBevel(painter, rect, color, color);
}

void CGdiUtil::DrawBevel(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight)
{
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
}

void CGdiUtil::DrawRoundTextBox(QPainter& painter, const QRect& rect, const QString& text, bool highlighted,
                                const QColor& textColor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(FromColorRef(0x2D2D00));
    painter.setBrush(highlighted ? FromColorRef(0x5EC7F4) : QGuiApplication::palette().button().color());
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.setFont(MakeFont("Arial", 15));
    painter.setPen(textColor);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
}

QColor CGdiUtil::LightenColor(int amount, const QColor& color)
{
    return MapChannels(color, [=](int channel) { return channel + MulDiv(255 - channel, amount, 255); });
}

QColor CGdiUtil::DarkenColor(int amount, const QColor& color)
{
    return MapChannels(color, [=](int channel) { return MulDiv(channel, 255 - amount, 255); });
}

QColor CGdiUtil::GrayColor(const QColor& color)
{
    const int gray = (color.red() + color.green() + color.blue()) / 3;
    return {gray, gray, gray};
}

int CGdiUtil::TextWidth(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QColor CGdiUtil::BlendColor(const QColor& first, int percent, const QColor& second)
{
    // Both halves may round up.
    const auto mix = [=](int a, int b) {
        return std::min(MulDiv(a, percent, 100) + MulDiv(b, 100 - percent, 100), 255);
    };
    return {mix(first.red(), second.red()), mix(first.green(), second.green()), mix(first.blue(), second.blue())};
}

QSize CGdiUtil::GetBitmapSize(const QString& art)
{
    return QFile::exists(art) ? QSvgRenderer(art).defaultSize() : QSize(0, 0);
}

QPixmap CGdiUtil::Bitmap(const QString& art, QSize size, qreal ratio, const QColor& tint)
{
    const QString key =
        Format("%s/%dx%d/%g/%x", art, size.width(), size.height(), ratio, tint.isValid() ? tint.rgba() : 0);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture) && !size.isEmpty() && QFile::exists(art)) {
        picture = Render(art, size * ratio, tint);
        picture.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

void CGdiUtil::DrawBitmap(QPainter& painter, const QString& art, const QRect& target, const QColor& tint)
{
    painter.drawPixmap(target.topLeft(), Bitmap(art, target.size(), painter.device()->devicePixelRatio(), tint));
}

QIcon CGdiUtil::Icon(const QString& art, const QColor& tint)
{
    QIcon icon;
    const QSize size = GetBitmapSize(art);
    for (const qreal ratio : {1.0, 1.5, 2.0})
        icon.addPixmap(Bitmap(art, size * ratio, 1, tint));
    return icon;
}

int CGdiUtil::GetSkinValue(const QString& resource, const QString& key, int index)
{
    // Qt's own resources open through Qt, a file of the installation as every other file does.
    QFile file(resource);
    if (!(resource.startsWith(u':') ? file.open(QIODevice::ReadOnly) : OpenToRead(file, resource)))
        return 0;
    const QByteArray start = (index < 0 ? key : Format("%s_%d", key, index)).toUtf8() + '=';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(start)) {
            const QByteArray value = line.mid(start.size()).trimmed();
            return value.toInt(nullptr, value.startsWith("0x") ? 16 : 10);
        }
    }
    return 0;
}

QColor CGdiUtil::GetSkinColor(const QString& key, int index)
{
    return FromColorRef(uint32_t(GetSkinValue(":/common/skin/IDR_COLOR.txt", key, index)));
}
