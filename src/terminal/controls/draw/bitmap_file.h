// Saves a picture of a window for the export commands.
#pragma once

#include <QImage>

// As an uncompressed .bmp. After a failure an older file of that name is whole.
bool SaveBitmapFile(const QImage& picture, const QString& path);
