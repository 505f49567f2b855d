// The terminal's small self-painted buttons. All report through QAbstractButton::clicked.
#pragma once

#include <QAbstractButton>

// A colour swatch.
class CColorButton : public QAbstractButton {
public:
    explicit CColorButton(QWidget* parent = nullptr);

    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    QSize sizeHint() const override { return {48, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::white;
};

// An icon that lights up under the mouse, from its first move there until it leaves or the button loses the focus.
class CFlatButton : public QAbstractButton {
public:
    explicit CFlatButton(const QIcon& icon = {}, QWidget* parent = nullptr);

    void SetIcon(const QIcon& icon) { setIcon(icon); }
    // Without it the frame shows only under the mouse.
    void SetFramed(bool framed);
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetHover(bool hover);

    bool m_framed = true;
    bool m_hover = false;
};

// The tiny icon button of a bar's caption: flat, raised under the mouse and sunk while pressed.
class CMyButton : public QAbstractButton {
public:
    CMyButton(const QString& art, const QString& tip, QWidget* parent = nullptr);

    // Otherwise it is always raised.
    void SetFlat(bool flat);
    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_art;
    bool m_flat = true;
};

// A framed text that serves as a tab. Its owner selects it.
class CTextTabButton : public QAbstractButton {
public:
    explicit CTextTabButton(const QString& text = {}, QWidget* parent = nullptr);

    // Also that of the frame.
    void SetTextColor(const QColor& color) { Set(m_textColor, color); }
    void SetSelectedTextColor(const QColor& color) { Set(m_selectedTextColor, color); }
    void SetFaceColor(const QColor& color) { Set(m_faceColor, color); }
    void SetHoverColor(const QColor& color) { Set(m_hoverColor, color); }
    void SetSelected(bool selected) { Set(m_selected, selected); }
    bool IsSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <typename T>
    void Set(T& member, const T& value)
    {
        member = value;
        update();
    }

    QColor m_textColor = Qt::black;
    QColor m_selectedTextColor = Qt::white;
    QColor m_faceColor = palette().button().color();
    QColor m_hoverColor = m_faceColor;
    bool m_selected = false;
};
