// A scroll bar in colours of its owner's choice. A click on the track moves the thumb there; there is no paging.
#pragma once

#include <QScrollBar>

class QAbstractScrollArea;

struct ScrollBarColors {
    QColor trackFirst; // gradients run across the bar
    QColor trackSecond;
    QColor faceFirst; // of the buttons and the thumb
    QColor faceSecond;
    QColor lightEdge;
    QColor darkEdge;
    QColor faceFill;
    QColor arrow;
    QColor grip;

    // To suit a window of that background.
    static ScrollBarColors ForBackground(const QColor& background);
    // The ten entries of that key in the skin's colour text.
    static ScrollBarColors FromSkin(const QString& key);
};

// Range and position are QScrollBar's, so it also serves as an item view's bar.
class CSkinScrollBar : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int kThickness = 16;

    explicit CSkinScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    void SetColors(const ScrollBarColors& colors);
    void SetColorScheme(const QColor& background) { SetColors(ScrollBarColors::ForBackground(background)); }

    // Empty when there is one position only, or the bar is too short.
    QRect ThumbRect() const;
    QSize sizeHint() const override;

signals:
    // The user changed the position; setValue does not count.
    void Scrolled(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool IsHorizontal() const { return orientation() == Qt::Horizontal; }
    int Length() const { return IsHorizontal() ? width() : height(); }
    int ButtonLength() const { return (IsHorizontal() ? height() : width()) - 1; }
    int TrackLength() const { return Length() - 2 * ButtonLength(); }
    int Along(const QMouseEvent& event) const;
    int ThumbLength() const;
    int ThumbStart() const;
    QTransform FromHorizontal() const;

    void DragThumbTo(int along);
    void DrawFace(QPainter& painter, const QRect& face) const;
    void DrawArrow(QPainter& painter, const QRect& button, int direction) const;
    void DrawGrip(QPainter& painter, const QRect& thumb) const;

    ScrollBarColors m_colors = ScrollBarColors::ForBackground(Qt::white);
    int m_grabOffset = 0; // of the pointer from the thumb's start, while dragging
};

// Both bars of the area, in these colours: the base style's thumb is nearly the colour of a light window, and where
// the content is only a little larger the thumb fills its bar and is not seen as one.
void SetSkinScrollBars(QAbstractScrollArea& area, const ScrollBarColors& colors);
