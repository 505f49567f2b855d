#include "terminal/kline/lines/line_editor.h"

#include "platform/bytes.h"
#include "terminal/controls/pickers/text_dialogs.h"
#include "terminal/core/common/message_box.h"
#include "terminal/kline/lines/regression.h"

namespace {

// A press and a release that lie nearer than this are a click.
constexpr int kLeastDrag = 4;

QPoint Within(const QRect& rect, QPoint point)
{
    return {std::max(rect.left(), std::min(point.x(), rect.right())),
            std::max(rect.top(), std::min(point.y(), rect.bottom()))};
}

} // namespace

void LineEditor::DrawToolCommand(DrawTool command)
{
    if (command == DT_DELETE)
        return Delete();
    m_tool = command == DT_SELECT ? DT_NONE : command;
    Reset();
}

bool LineEditor::Press(QPoint point)
{
    if (m_draft) {
        TrackDrawnLine(point);
        FixAnchor();
    } else if (m_tool != DT_NONE) {
        BeginDrawnLine(point);
    } else if (Select(point)) {
        m_drag = {point, m_selection->line};
    } else {
        return false;
    }
    return true;
}

bool LineEditor::Move(QPoint point)
{
    if (m_draft)
        TrackDrawnLine(point);
    else if (m_drag)
        MoveDrawnLine(point);
    return m_draft || m_drag;
}

bool LineEditor::Release(QPoint point)
{
    if (!m_draft) {
        StoreMovedLine();
        return std::exchange(m_drag, {}).has_value();
    }
    // After a mere click the second anchor goes on following the mouse, until the next press.
    if (m_draft->anchor == 1 && (IsOnePointTool(m_tool) || (point - m_draft->start).manhattanLength() >= kLeastDrag)) {
        TrackDrawnLine(point);
        FixAnchor();
    }
    return true;
}

bool LineEditor::Select(QPoint point)
{
    Reset();
    if (const std::optional<Hit> hit = HitTestDrawnLines(point))
        m_selection = {*hit, g_drawnLines[hit->index]};
    return m_selection.has_value();
}

void LineEditor::Reset()
{
    m_draft.reset();
    m_selection.reset();
    m_drag.reset();
}

std::optional<Qt::CursorShape> LineEditor::CursorAt(QPoint point) const
{
    if (m_tool != DT_NONE)
        return Qt::CrossCursor;
    const std::optional<Hit> hit = m_drag ? m_selection->hit : HitTestDrawnLines(point);
    if (!hit)
        return std::nullopt;
    return hit->anchor == kWholeLine ? Qt::SizeAllCursor : Qt::PointingHandCursor;
}

void LineEditor::PaintDrawnLines(Canvas& canvas) const
{
    const drawn_line* selected = SelectedLine();
    for (int pane = 0; pane < m_chart.panes.Count(); ++pane) {
        const LinePlane plane(m_chart, pane);
        for (size_t index = 0; index < g_drawnLines.size(); ++index) {
            const drawn_line& line = g_drawnLines[index];
            if (!plane.Shows(line))
                continue;
            if (&line == selected && m_drag && m_drag->shown)
                BuildFigure(*m_drag->shown, plane).Paint(canvas, true);
            else
                FigureOf(pane, index, plane).Paint(canvas, &line == selected);
        }
        if (m_draft && m_draft->pane == pane && plane.Shows(m_draft->line))
            BuildFigure(m_draft->line, plane, true).Paint(canvas, false);
    }
}

std::optional<LineEditor::Hit> LineEditor::HitTestDrawnLines(QPoint point) const
{
    const std::optional<int> pane = m_chart.PaneAt(point);
    if (!pane)
        return std::nullopt;
    const LinePlane plane(m_chart, *pane);
    for (size_t index = 0; index < g_drawnLines.size(); ++index) {
        if (!plane.Shows(g_drawnLines[index]))
            continue;
        if (const std::optional<int> anchor = FigureOf(*pane, index, plane).HitTest(point))
            return Hit{*pane, index, *anchor};
    }
    return std::nullopt;
}

const LineFigure& LineEditor::FigureOf(int pane, size_t index, const LinePlane& plane) const
{
    if (m_figures.size() < size_t(m_chart.panes.Count()))
        m_figures.resize(m_chart.panes.Count());
    std::vector<std::optional<CachedFigure>>& figures = m_figures[pane];
    if (figures.size() < g_drawnLines.size())
        figures.resize(g_drawnLines.size());
    std::optional<CachedFigure>& cached = figures[index];
    const drawn_line& line = g_drawnLines[index];
    const LinePlane::View view = plane.ViewNow();
    if (!cached || cached->view != view || BytesOf(cached->line) != BytesOf(line))
        cached = CachedFigure{line, view, BuildFigure(line, plane)};
    return cached->figure;
}

drawn_line* LineEditor::SelectedLine() const
{
    if (!m_selection || m_selection->hit.index >= g_drawnLines.size())
        return nullptr;
    drawn_line& line = g_drawnLines[m_selection->hit.index];
    const bool same = BytesOf(line) == BytesOf(m_selection->line);
    return same && PlaneOf(m_selection->hit.pane, line) ? &line : nullptr;
}

std::optional<LinePlane> LineEditor::PlaneOf(int pane, const drawn_line& line) const
{
    if (pane >= m_chart.panes.Count())
        return std::nullopt;
    const LinePlane plane(m_chart, pane);
    return plane.Shows(line) ? std::optional(plane) : std::nullopt;
}

void LineEditor::BeginDrawnLine(QPoint point)
{
    // The tool is given up unless the line starts.
    const DrawTool tool = std::exchange(m_tool, DT_NONE);
    if (m_chart.HasOverlay())
        return void(ShowMessageBox("在叠加股票时不能画线!"));
    const std::optional<int> pane = m_chart.PaneAt(point);
    if (!pane || !m_chart.panes[*pane].rects.plot.contains(point))
        return;
    const LinePlane plane(m_chart, *pane);
    if (IsRegressionTool(tool) && !plane.PriceBars())
        return void(ShowMessageBox("一般指标线上不允许画线性回归等画线!"));

    m_tool = tool;
    m_draft = {*pane, plane.NewLine(tool), point};
    plane.SetDrawnPoint(m_draft->line, 0, point);
    TrackDrawnLine(point);
}

void LineEditor::TrackDrawnLine(QPoint point)
{
    const std::optional<LinePlane> plane = PlaneOf(m_draft->pane, m_draft->line);
    if (plane && m_draft->anchor < AnchorCount(m_tool))
        plane->SetDrawnPoint(m_draft->line, m_draft->anchor, Within(plane->Plot(), point));
}

void LineEditor::FixAnchor()
{
    if (++m_draft->anchor < AnchorCount(m_tool))
        return;
    const Draft done = *m_draft;
    DrawToolCommand(DT_SELECT);
    Commit(done.line, done.pane);
}

void LineEditor::Commit(drawn_line line, int pane)
{
    if (line.tool == DT_TEXT && !AskForNote(line.note))
        return;
    const std::optional<LinePlane> plane = PlaneOf(pane, line);
    // A figure that nothing of could take hold of, such as a fan drawn to the left, could not be deleted.
    const auto cannotBeHit = [&] {
        const LineFigure figure = BuildFigure(line, *plane);
        return figure.segments.empty() && figure.areas.empty();
    };
    if (!plane || (!IsOnePointTool(line.tool) && cannotBeHit()))
        return;
    if (std::ssize(g_drawnLines) >= kMaxDrawnLines)
        return void(ShowMessageBox("不能再画新的线了!"));
    StoreDerivedFields(line, *plane);
    g_drawnLines.push_back(line);
}

bool LineEditor::AskForNote(drawn_note& note) const
{
    CTextToolDlg dialog(CTextToolDlg::Purpose::Add, {}, m_parent);
    if (!dialog.exec() || dialog.Text().trimmed().isEmpty())
        return false;
    note.text = dialog.Text();
    note.fontSize = dialog.FontSize();
    note.colorSet = true;
    note.color = ToColorRef(dialog.Color());
    note.enteredWidth = g_drawKit.GetFont(KitFont::Chart).Width(note.text.Text());
    return true;
}

// Straight and parallel lines are painted from the stored record, so they are stored as they move; the others only
// at the release, but for the price of a golden target's anchor.
void LineEditor::MoveDrawnLine(QPoint point)
{
    drawn_line* stored = SelectedLine();
    if (!stored)
        return Reset();
    const LinePlane plane(m_chart, m_selection->hit.pane);
    point = Within(plane.Plot(), point);
    drawn_line line = m_drag->line;
    const int anchor = m_selection->hit.anchor;
    if ((point - m_drag->start).manhattanLength() >= kLeastDrag / 2) {
        if (anchor == kWholeLine)
            plane.Shift(line, point - m_drag->start);
        else
            plane.SetDrawnPoint(line, anchor, point);
        StoreDerivedFields(line, plane);
    }
    if (line.tool == DT_LINE || line.tool == DT_PARALLEL) {
        *stored = line;
    } else {
        if (line.tool == DT_GOLDEN_TARGET && anchor != kWholeLine)
            LinePlane::SetAnchorPrice(*stored, anchor, LinePlane::AnchorPrice(line, anchor));
        m_drag->shown = line;
    }
    m_selection->line = *stored;
}

void LineEditor::StoreMovedLine()
{
    drawn_line* stored = SelectedLine();
    if (!m_drag || !m_drag->shown || !stored)
        return;
    *stored = *m_drag->shown;
    m_selection->line = *stored;
}

void LineEditor::Delete()
{
    const auto isOurs = [security = m_chart.series.Security()](const drawn_line& line) {
        return IsLineOf(line, security);
    };
    if (HasSelection())
        g_drawnLines.erase(g_drawnLines.begin() + ptrdiff_t(m_selection->hit.index));
    else if (std::ranges::any_of(g_drawnLines, isOurs) &&
             ShowMessageBox("您要删除所有的画线吗 ?", PromptIcon::Question, PromptButtons::YesNo) == Button::Yes)
        std::erase_if(g_drawnLines, isOurs);
    Reset();
}
