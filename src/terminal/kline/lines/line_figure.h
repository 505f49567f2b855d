// A drawn line laid out in pixels. The same figure is painted and hit, so the two cannot disagree.
#pragma once

#include "terminal/controls/draw/canvas.h"

#include <QPolygon>

// What a press on a figure takes hold of: one of its anchors, or this.
constexpr int kWholeLine = -1;

struct LineFigure {
    enum class Stroke {
        Solid,
        Dotted,
        SolidGuide, // the guides follow from the rest, and cannot be picked
        DottedGuide,
    };
    // How near a press must come to a stroke: across it, and beyond its ends.
    struct Reach {
        int across = 5;
        int beyond = 5;
    };
    struct Segment {
        QLine line; // within the plot
        Stroke stroke;
        Reach reach;
    };
    struct Label {
        QPoint topLeft;
        QString text;
    };
    // Painted at its centre; a press within its zone takes hold of the anchor. Most take one only on the line.
    struct Handle {
        QPoint centre;
        int anchor;
        QRect zone;
        bool hitsAlone = false;
    };
    struct Note {
        QRect box;
        QStringList rows;
        const CellFont* font;
        QColor color;
    };
    struct Mark {
        QPolygon outline;
        QColor color;
    };

    void Paint(Canvas& canvas, bool selected) const;
    // An anchor, kWholeLine, or nothing.
    std::optional<int> HitTest(QPoint point) const;

    QRect plot;
    std::vector<Segment> segments;
    std::vector<QRect> areas; // unpainted places that count as the line
    std::vector<Label> labels;
    std::vector<Handle> handles;
    std::optional<Note> note;
    std::optional<Mark> mark;
};
