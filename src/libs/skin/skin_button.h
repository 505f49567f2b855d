// A button whose face is a piece of art for each state. It reports through QAbstractButton::clicked.
#pragma once

#include <QAbstractButton>

#include <array>

// The ends of the art keep their widths; its middle stretches.
struct StateArt {
    QString normal;
    QString down;
    QString hover;
    int leftCap = 0;
    int rightCap = 0;

    // The files stem_normal.svg, stem_down.svg and stem_hover.svg.
    static StateArt Named(const QString& stem, int leftCap = 0, int rightCap = 0);
    // The built-in faces: a rounded button, and one that shows only under the mouse.
    static StateArt Raised();
    static StateArt Flat();
};

class CSkinButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind {
        Push,   // caption and icon centred; checked only by its owner
        Tab,    // caption from the left; a press does not show, and a click checks it
        Latch,  // art only; a press does not show, and a click checks it
        Framed, // a sunken frame while down; a click checks it
    };
    enum State { Normal, Down, Hover };
    enum FontStyle { Semibold = 1, Italic = 2, Underline = 4 };

    explicit CSkinButton(Kind kind = Kind::Push, const QString& text = {}, QWidget* parent = nullptr);

    void LoadStateBitmaps(const StateArt& art);
    // A shaped button takes the mouse only where its art is opaque.
    void SetShaped(bool shaped) { m_shaped = shaped; }
    void SetTextColors(const QColor& normal, const QColor& down, const QColor& hover);
    // Takes the place of those three while the button is checked.
    void SetCheckedColor(const QColor& color);
    void Set3DColors(const QColor& topLeft, const QColor& bottomRight);
    // Sets of FontStyle.
    void SetFontStyles(int normal, int down, int hover);
    // -1 takes the normal height.
    void SetFontHeights(int normal, int down = -1, int hover = -1);
    void SetTextOffsets(QPoint normal, QPoint down, QPoint hover);

    State GetDrawState() const;
    // The opaque pixels of the face.
    QRegion BuildRegion() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void nextCheckState() override;

private:
    struct StateLook {
        QColor color = Qt::black;
        int fontStyle = 0;
        int fontHeight = 12;
        QPoint offset;
    };

    QPixmap Face(State state, qreal ratio) const;
    QFont StateFont(State state) const;
    void DrawLabel(QPainter& painter, State state) const;

    Kind m_kind;
    StateArt m_art;
    QSize m_artSize{0, 0};
    bool m_shaped = false;
    std::array<StateLook, 3> m_looks;
    QColor m_checkedColor;
    QColor m_frameTopLeft{0x808080};
    QColor m_frameBottomRight = Qt::white;
};
