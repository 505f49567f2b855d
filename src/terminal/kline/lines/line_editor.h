// Drawing, selecting, moving and deleting the user's lines on one chart.
#pragma once

#include "terminal/kline/lines/line_tools.h"

// The lines themselves are in g_drawnLines, which all charts share. After each call that is true, repaint the chart.
class LineEditor {
public:
    // `parent` is for the dialog that asks for a note's text.
    LineEditor(const KLineChart& chart, QWidget* parent) : m_chart(chart), m_parent(parent) {}

    // Chooses the tool for the next line, ends drawing with DT_SELECT, or deletes with DT_DELETE.
    void DrawToolCommand(DrawTool command);
    // DT_NONE unless a tool is waiting or at work.
    DrawTool GetDrawTool() const { return m_tool; }

    // Of the left button. Each is true when the lines took it, and the chart must leave it alone.
    bool Press(QPoint point);
    bool Move(QPoint point);
    bool Release(QPoint point);

    // Selects the line under the point, or none.
    bool Select(QPoint point);
    bool HasSelection() const { return SelectedLine() != nullptr; }
    // Lets go of the selection and of a half-drawn line, as when other bars come. The tool stays.
    void Reset();

    // Nothing where the lines have no say.
    std::optional<Qt::CursorShape> CursorAt(QPoint point) const;
    void PaintDrawnLines(Canvas& canvas) const;

private:
    struct Hit {
        int pane;
        size_t index;
        int anchor; // or kWholeLine
    };
    struct Selection {
        Hit hit;
        drawn_line line; // another chart may delete or move lines; this tells that the index still means the same
    };
    struct Drag {
        QPoint start;
        drawn_line line;                 // as it was then
        std::optional<drawn_line> shown; // where it is being moved to, for a line stored only at the release
    };
    // Built again only when the line or the pane's view has changed.
    struct CachedFigure {
        drawn_line line;
        LinePlane::View view;
        LineFigure figure;
    };
    struct Draft {
        int pane;
        drawn_line line;
        QPoint start;
        int anchor = 1; // the one that follows the mouse
    };

    std::optional<Hit> HitTestDrawnLines(QPoint point) const;
    const LineFigure& FigureOf(int pane, size_t index, const LinePlane& plane) const;
    drawn_line* SelectedLine() const;
    // Nothing once the pane is gone or shows something else.
    std::optional<LinePlane> PlaneOf(int pane, const drawn_line& line) const;

    void BeginDrawnLine(QPoint point);
    void TrackDrawnLine(QPoint point);
    void FixAnchor();
    void Commit(drawn_line line, int pane);
    bool AskForNote(drawn_note& note) const;
    void MoveDrawnLine(QPoint point);
    void StoreMovedLine();
    void Delete();

    const KLineChart& m_chart;
    QWidget* m_parent;
    DrawTool m_tool = DT_NONE;
    std::optional<Draft> m_draft;
    std::optional<Selection> m_selection;
    std::optional<Drag> m_drag;
    mutable std::vector<std::vector<std::optional<CachedFigure>>> m_figures; // by pane and line
};
