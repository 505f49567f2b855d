#include "support/environment.h"
#include "trading/pages/trade_view.h"
#include "trading/session/environment.h"
#include "trading/window/page_area.h"

#include <QBoxLayout>
#include <QFile>
#include <QFormLayout>
#include <QImage>
#include <QScrollBar>

#include <gmock/gmock.h>

namespace {

constexpr QRgb kPictureColor = qRgb(255, 0, 255);

// Each message Qt gives while the page area is built and painted.
QStringList g_messages;

void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages << text;
}

class PageAreaPicture : public testing::Test {
protected:
    void SetUp() override
    {
        g_tradeHomeDir = TestDirectory();
        g_messages.clear();
    }

    static void PlacePicture(QSize size)
    {
        QImage picture(size, QImage::Format_RGB888);
        picture.fill(kPictureColor);
        ASSERT_TRUE(picture.save(TestDirectory() + "welcome.bmp", "BMP"));
    }

    // The empty page area of that size as the user sees it.
    static QImage Painted(QSize size)
    {
        const QtMessageHandler previous = qInstallMessageHandler(KeepMessage);
        CPageArea area;
        area.resize(size);
        QImage shown = area.grab().toImage().convertToFormat(QImage::Format_RGB32);
        qInstallMessageHandler(previous);
        return shown;
    }

    static QRect PictureIn(const QImage& shown)
    {
        QRect found;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) == kPictureColor)
                    found |= QRect(x, y, 1, 1);
        return found;
    }
};

} // namespace

TEST_F(PageAreaPicture, StandsInTheMiddleOrFromTheTopLeftWhereItDoesNotFit)
{
    struct Case {
        QSize picture, area;
        QRect shown;
    };
    const Case cases[] = {
        {{40, 20}, {201, 100}, {80, 40, 40, 20}},
        {{300, 20}, {200, 100}, {0, 40, 200, 20}},
        {{40, 150}, {200, 100}, {80, 0, 40, 100}},
    };
    for (const auto& [picture, area, shown] : cases) {
        PlacePicture(picture);
        EXPECT_EQ(PictureIn(Painted(area)), shown) << picture.width() << "x" << picture.height();
    }
    EXPECT_THAT(g_messages, testing::IsEmpty());
}

TEST_F(PageAreaPicture, AMissingOrDamagedOneLeavesThePlainArea)
{
    PlacePicture({40, 20});
    QFile bmp(TestDirectory() + "welcome.bmp");
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray whole = bmp.readAll();
    bmp.close();

    const QImage plain = [] {
        QFile::remove(TestDirectory() + "welcome.bmp");
        return Painted({200, 100});
    }();
    EXPECT_TRUE(PictureIn(plain).isEmpty());
    for (const QByteArray& damaged : {whole.left(40), QByteArray("BM not a picture"), QByteArray()}) {
        ASSERT_TRUE(bmp.open(QIODevice::WriteOnly));
        bmp.write(damaged);
        bmp.close();
        EXPECT_EQ(Painted({200, 100}), plain) << damaged.size() << " bytes";
    }
    EXPECT_THAT(g_messages, testing::IsEmpty());
}

TEST_F(PageAreaPicture, TheInstallationShipsOneThatFits)
{
    LayOutInstallation();
    const QImage shipped(TestDirectory() + "welcome.bmp");
    ASSERT_FALSE(shipped.isNull());
    // The page area of the terminal's trading bar on a screen of 1280 x 720 shows all of it.
    EXPECT_LE(shipped.width(), 1040);
    EXPECT_LE(shipped.height(), 300);
}

// A page taller than the area scrolls. Where the page is only a little taller, the thumb fills nearly all of the bar
// and is seen only against the page's background, beside it.
TEST(PageArea, APageThatDoesNotFitShowsAThumbThatStandsOut)
{
    CPageArea area;
    auto* page = new QWidget;
    page->setMinimumSize(200, 1200);
    area.widget()->layout()->addWidget(page);
    area.resize(300, 300);
    area.show();
    DeliverEvents();
    QScrollBar& bar = *area.verticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_GT(bar.maximum(), 0);
    const QImage shown = area.grab().toImage();
    const QColor background = shown.pixelColor(10, 150);
    const QColor thumb = shown.pixelColor(bar.mapTo(&area, QPoint(bar.width() / 2, bar.width() + 6)));
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    EXPECT_GE(distance(thumb, background), 30)
        << thumb.name().toStdString() << " on " << background.name().toStdString();
}

namespace {

// A page of rows of one height, as an order form's.
class RowsPage : public CTradeView {
public:
    explicit RowsPage(PageId id) : CTradeView(id)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 4, 4, 2);
        auto* form = new QFormLayout;
        form->setContentsMargins({});
        form->setVerticalSpacing(2);
        for (int i = 0; i < kRows; ++i) {
            auto* field = new QWidget;
            field->setFixedSize(100, kRowHeight);
            form->addRow(QString::number(i), field);
        }
        column->addLayout(form);
    }

    static constexpr int kRows = 9;
    static constexpr int kRowHeight = 20;
    static constexpr int kLoose = 4 + kRows * kRowHeight + (kRows - 1) * 2 + 2;
    static constexpr int kClosed = kRows * kRowHeight;
};

} // namespace

// A page that fits only with its rows closed up closes them rather than scroll, and opens them again where there is
// room; one that does not fit even so scrolls, as little as it can.
TEST(PageArea, APageALittleTooTallClosesUpItsRows)
{
    CPageArea area;
    area.show();
    area.Open(PageId::Buy, {.create = MakePage<RowsPage>}, {});
    auto& page = *area.Current();
    const QWidget& last = *page.findChildren<QWidget*>().constLast();
    struct Case {
        int height;
        int scrolled; // the bar's maximum
        int lastBottom;
    };
    const Case cases[] = {
        {RowsPage::kLoose, 0, RowsPage::kLoose - 2},      {RowsPage::kLoose - 1, 0, RowsPage::kClosed},
        {RowsPage::kClosed, 0, RowsPage::kClosed},        {RowsPage::kClosed - 20, 20, RowsPage::kClosed},
        {RowsPage::kLoose + 50, 0, RowsPage::kLoose - 2},
    };
    for (const auto& [height, scrolled, lastBottom] : cases) {
        area.resize(300, height);
        DeliverEvents();
        EXPECT_EQ(area.verticalScrollBar()->maximum(), scrolled) << height;
        EXPECT_EQ(last.mapTo(&page, QPoint(0, last.height())).y(), lastBottom) << height;
    }
}
