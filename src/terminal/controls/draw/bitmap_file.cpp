#include "terminal/controls/draw/bitmap_file.h"

#include "platform/files.h"

#include <QBuffer>

bool SaveBitmapFile(const QImage& picture, const QString& path)
{
    QBuffer bitmap;
    return picture.save(&bitmap, "BMP") && SaveFile(path, bitmap.data());
}
