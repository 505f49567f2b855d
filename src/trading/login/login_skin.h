// The look of the login dialog, which has no frame of the desktop's: a picture above, one below, and between them the
// framed input area with a panel at each side.
#pragma once

#include <QMargins>
#include <QRegion>
#include <QString>

class QAbstractButton;
class QPainter;
class QWidget;

class CLoginSkin {
public:
    CLoginSkin();

    int Width() const { return m_top.width(); }
    // Around the input area; the lower picture is for the buttons.
    QMargins Margins() const;
    int BottomHeight() const { return m_bottom.height(); }

    QRegion Shape(QSize window) const;
    void Paint(QPainter& painter, QSize window, const QString& caption) const;
    // The caller makes it do something.
    QAbstractButton* MakeCloseButton(QWidget* dialog) const;
    void PlaceCloseButton(QWidget& button, QSize window) const;

private:
    QRect TopRect(QSize window) const { return {0, 0, window.width(), m_top.height()}; }
    QRect BottomRect(QSize window) const;
    void PaintMiddle(QPainter& painter, QSize window) const;

    QSize m_top;
    QSize m_bottom;
};
