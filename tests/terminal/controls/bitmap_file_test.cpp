#include "terminal/controls/draw/bitmap_file.h"

#include "platform/files.h"
#include "support/environment.h"

TEST(BitmapFile, HoldsThePictureAndSurvivesAFailedSave)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(SaveBitmapFile(picture, "export\\chart.bmp"));
    EXPECT_FALSE(SaveBitmapFile({}, "export\\chart.bmp"));
    EXPECT_EQ(QImage::fromData(*ReadFile("export/chart.bmp"), "BMP"), picture);
}
