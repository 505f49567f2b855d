// The picture at the head of the connect dialog, and the splash window that shows it while a login needs no user.
#pragma once

#include <QPixmap>
#include <QWidget>

// The installation's oem.bmp, else our own art under the program's title.
class CLoginBanner : public QWidget {
public:
    explicit CLoginBanner(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_oemPicture;
};

// It covers the window, but not the messages that open over that.
void ShowSplashWindow(QWidget& covered);
void CloseSplashWindow();
