// draw_icon SVG SIZE PNG: the drawing as a square picture of SIZE pixels, with a transparent background, as Qt
// renders it for the programs' own windows. An icon has no text, so no application object and no fonts are needed.

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char** argv)
{
    bool isNumber = false;
    const int size = argc == 4 ? QByteArray(argv[2]).toInt(&isNumber) : 0;
    if (!isNumber || size <= 0)
        return 2;
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    if (!drawing.isValid())
        return 1;
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter);
    painter.end();
    return picture.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
