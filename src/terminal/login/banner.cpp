#include "terminal/login/banner.h"

#include "libs/skin/gdi_util.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

constexpr char kArt[] = ":/terminal/login/banner.svg";
constexpr QSize kArtSize(520, 120);
constexpr QSize kLargestPicture(800, 300);

QPointer<QWidget> splashWindow;

} // namespace

CLoginBanner::CLoginBanner(QWidget* parent) : QWidget(parent), m_oemPicture(ResolvePath(HomePath("oem.bmp")))
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QSize CLoginBanner::sizeHint() const
{
    return m_oemPicture.isNull() ? kArtSize : m_oemPicture.size().boundedTo(kLargestPicture);
}

void CLoginBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_oemPicture.isNull())
        return painter.drawPixmap(0, 0, m_oemPicture);

    CGdiUtil::DrawBitmap(painter, kArt, rect());
    QFont font = painter.font();
    font.setPixelSize(21);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(24, 0, width() * 3 / 5, height()), Qt::AlignVCenter | Qt::TextWordWrap, g_programTitle);
}

void ShowSplashWindow(QWidget& covered)
{
    if (splashWindow)
        return;
    splashWindow = new QWidget(&covered, Qt::Tool | Qt::FramelessWindowHint);
    splashWindow->setObjectName("splash");
    auto* text = new QLabel("正在连接服务器...");
    text->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(splashWindow);
    column->setContentsMargins({});
    column->addWidget(new CLoginBanner);
    column->addWidget(text, 1);
    splashWindow->setGeometry(covered.frameGeometry());
    splashWindow->show();
}

void CloseSplashWindow()
{
    delete splashWindow;
}
