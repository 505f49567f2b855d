// Labels with colours of their own. Their texts are always plain.
#pragma once

#include <QLabel>

// On the button face's colour, until SetBkColor. It can also be a link, or a price that the user clicks to hand it to
// the page.
class CColorLabel : public QLabel {
    Q_OBJECT
public:
    enum class Click { Left, LeftDouble, Right, RightDouble };
    Q_ENUM(Click)

    explicit CColorLabel(QWidget* parent = nullptr);
    explicit CColorLabel(const QString& text, QWidget* parent = nullptr);

    CColorLabel& SetText(const QString& text);
    CColorLabel& SetTextColor(const QColor& color);
    CColorLabel& SetBkColor(const QColor& color);
    CColorLabel& SetBold(bool bold);
    CColorLabel& SetUnderline(bool underline);
    // Over the label. Without one it has the arrow.
    CColorLabel& SetHoverCursor(const QCursor& cursor);
    // A left click opens the address of SetUrl in the browser.
    CColorLabel& SetLinkMode(bool on);
    CColorLabel& SetUrl(const QString& url);
    CColorLabel& SetPriceMode(bool on);

    QColor TextColor() const { return palette().color(QPalette::Active, QPalette::WindowText); }

signals:
    // In price mode. 0 for a text that is no number.
    void PriceClicked(int thousandths, CColorLabel::Click click);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_url;
    bool m_linkMode = false;
    bool m_priceMode = false;
};

// A grey title strip, in a small font of its own.
class CCaptionStatic : public QLabel {
public:
    explicit CCaptionStatic(const QString& text = {}, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
