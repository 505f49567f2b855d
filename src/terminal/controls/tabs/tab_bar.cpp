#include "terminal/controls/tabs/tab_bar.h"

#include "libs/skin/gdi_util.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/tips/tool_tip.h"
#include "terminal/core/settings/user_settings.h"

#include <QMenu>
#include <QMouseEvent>

namespace {

constexpr int kArrowWidth = 13;
constexpr int kArrowsWidth = 2 * kArrowWidth;
constexpr int kCellPadding = 8;
// Lightening towards white, out of 255, of the current cell and of its three top bands; more under the mouse.
constexpr int kCurrentFill = 0, kHoveredCurrentFill = 70;
constexpr int kCurrentBands[] = {75, 50, 25}, kHoveredCurrentBands[] = {145, 120, 95};
constexpr auto kTipDelay = std::chrono::milliseconds(500);
constexpr int kTipWidth = 500;

} // namespace

TabBarColors TabBarColors::FromScheme()
{
    const QColor background = SchemeColor(ColorSlot::Background);
    if (!g_settings.tranparentTab)
        return {.background = background, .tab = {160, 160, 160}, .frame = background, .selectedText = Qt::white};
    const QColor frame = SchemeColor(ColorSlot::Axis);
    const QColor text = SchemeColor(ColorSlot::ChartText);
    return {background, background, background, background, frame, text, SchemeColor(ColorSlot::Up), text, frame};
}

CTabBar::CTabBar(QWidget* parent, Style style) : QWidget(parent), m_style(style), m_tip(new CMyToolTipCtrl(this))
{
    m_tip->SetDelay(TipDelay::Initial, kTipDelay);
    m_tip->SetMaxTipWidth(kTipWidth);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    SetFont("Arial", 15);
    g_drawKit.FollowScheme(this, [this] { update(); });
}

void CTabBar::SetColors(const TabBarColors& colors)
{
    m_ownColors = colors;
    update();
}

// The trapezoids are bold; the other styles are bold when the lists above them are.
void CTabBar::SetFont(const QString& face, int cellHeight)
{
    const bool bold = m_style == Style::Trapezoid || g_settings.reportFont.weight >= QFont::Bold;
    m_font = &g_drawKit.GetFont(face, cellHeight, bold ? QFont::Bold : QFont::Normal);
    ItemsChanged();
}

const QFont& CTabBar::TabFont() const
{
    return m_font->Font();
}

void CTabBar::InsertItem(int index, TabItem item)
{
    m_items.insert(m_items.begin() + std::clamp(index, 0, Count()), std::move(item));
    ItemsChanged();
}

void CTabBar::DeleteAllItems()
{
    m_items.clear();
    m_hover = -1;
    m_tip->UpdateTipText({});
    ItemsChanged();
}

void CTabBar::SetItemText(int index, const QString& text, const QString& tip)
{
    if (index < 0 || index >= Count())
        return;
    m_items[index].text = text;
    m_items[index].tip = tip;
    ItemsChanged();
}

void CTabBar::SetItemColor(int index, const QColor& color)
{
    if (index >= 0 && index < Count())
        m_items[index].color = color;
    update();
}

void CTabBar::SetCurSel(int index)
{
    m_current = std::clamp(index < 0 ? m_current : index, 0, std::max(Count() - 1, 0));
    update();
}

void CTabBar::ItemsChanged()
{
    updateGeometry();
    update();
}

QString CTabBar::Caption(const TabItem& item) const
{
    return item.menu && (m_style == Style::Trapezoid || m_style == Style::Cells) ? item.text + "▲" : item.text;
}

// From the bar's left edge, as if there were no arrows. The slanted styles overlap by half their height; the cells
// start inside the bar's frame and each ends where the next begins, its text clear of the frame and the separator.
std::vector<CTabBar::Place> CTabBar::Measure() const
{
    const int slant = height() / 2;
    std::vector<Place> places;
    int left = 0;
    int right = 0;
    for (const TabItem& item : m_items) {
        const int text = m_font->Width(Caption(item));
        const auto add = [&](int whole, int before, int after, int overlap) {
            const QRect rect(left, 0, whole, height());
            places.push_back({rect, rect.adjusted(before, 0, -after, 0)});
            left += whole - overlap;
        };
        const auto addCell = [&](int step) {
            const QRect rect(QPoint(places.empty() ? kCellsLeft : right, 0), QPoint(right + step - 1, height() - 1));
            places.push_back({rect, CellText(rect)});
            right += step;
        };
        switch (m_style) {
        case Style::Trapezoid: add(text + 3 * slant - 2, slant, slant, slant); break;
        case Style::Slanted: add(text + 3 * slant, slant, 2 * slant, slant); break;
        case Style::Cells: addCell(text + kCellPadding); break;
        case Style::EqualCells: addCell(width() / Count()); break;
        }
    }
    return places;
}

int CTabBar::NeededWidth() const
{
    return m_items.empty() ? 0 : Measure().back().whole.right() + 1;
}

QSize CTabBar::sizeHint() const
{
    return {NeededWidth(), m_font->Height() + 3};
}

std::vector<CTabBar::Place> CTabBar::Places() const
{
    std::vector<Place> places = Measure();
    if (places.empty())
        return places;
    const int origin = IsCells() ? kCellsLeft : 0;
    const int shift =
        HasArrows() ? kArrowsWidth + origin - places[std::min(m_firstVisible, Count() - 1)].whole.left() : 0;
    for (Place& place : places)
        place = {place.whole.translated(shift, 0), place.text.translated(shift, 0)};
    if (Place& last = places.back(); IsCells() && last.whole.right() < rect().right()) {
        last.whole.setRight(rect().right());
        last.text = CellText(last.whole);
    }
    return places;
}

QPolygon CTabBar::Outline(const Place& place) const
{
    const auto& [whole, text] = place;
    switch (m_style) {
    case Style::Trapezoid: return {{whole.topLeft(), whole.topRight(), text.bottomRight(), text.bottomLeft()}};
    case Style::Slanted:
        return {{whole.topLeft(), text.topRight() + QPoint(height() / 2, 0), whole.bottomRight(), whole.bottomLeft()}};
    default: {
        const QRect cell = whole.adjusted(whole.left() > 0 ? -1 : 0, 0, 0, 0);
        return {{cell.topLeft(), cell.topRight(), cell.bottomRight(), cell.bottomLeft()}};
    }
    }
}

int CTabBar::ItemAt(QPoint point) const
{
    if (HasArrows() && point.x() < kArrowsWidth)
        return -1;
    const int before = m_style == Style::Trapezoid ? height() / 4 : 0;
    const int after = m_style == Style::Slanted ? height() / 2 : before;
    const std::vector<Place> places = Places();
    for (int i = 0; i < Count(); ++i)
        if (places[i].whole.adjusted(before, 0, -after, 0).contains(point))
            return i;
    return -1;
}

void CTabBar::paintEvent(QPaintEvent*)
{
    Canvas canvas(this);
    canvas.FillSolid(rect(), Colors().background);
    canvas.SelectFont(*m_font);
    const std::vector<Place> places = Places();
    const int selected = m_menuItem >= 0 ? m_menuItem : m_current;
    for (int i = Count() - 1; i >= 0; --i)
        if (i != selected)
            DrawItem(canvas, i, places[i], false);
    if (selected < Count())
        DrawItem(canvas, selected, places[selected], true);
    if (HasArrows())
        DrawArrows(canvas);
}

void CTabBar::DrawItem(Canvas& canvas, int index, const Place& place, bool selected) const
{
    const TabBarColors colors = Colors();
    const bool hovered = index == m_hover;
    const QPolygon outline = Outline(place);
    canvas.SelectPen({colors.frame});

    if (selected && IsCells()) {
        const QColor& base = colors.selectedTab;
        canvas.DrawPolygon(outline, CGdiUtil::LightenColor(hovered ? kHoveredCurrentFill : kCurrentFill, base));
        const auto& bands = hovered ? kHoveredCurrentBands : kCurrentBands;
        for (int band = 0; band < int(std::size(bands)); ++band)
            canvas.DrawLineEx(outline[0].x() + 1, band + 1, outline[1].x(), band + 1,
                              {CGdiUtil::LightenColor(bands[band], base)});
    } else if (selected) {
        const QColor face = CGdiUtil::LightenColor(hovered ? 35 : 0, colors.selectedTab);
        canvas.DrawPolygon(outline, face);
        // The tab opens towards what it shows.
        const int edge = m_style == Style::Trapezoid ? 0 : 2;
        const auto [left, right] = std::minmax({outline[edge].x(), outline[edge + 1].x()});
        canvas.DrawLineEx(left + 1, outline[edge].y(), right, outline[edge].y(), {face});
    } else {
        canvas.DrawPolygon(outline, colors.tab);
    }

    const TabItem& item = m_items[index];
    const QColor own = item.color.isValid() ? item.color : hovered ? colors.hoverText : colors.text;
    canvas.PrintTextInRect(place.text, selected ? colors.selectedText : own, Qt::AlignCenter, Caption(item));
}

void CTabBar::DrawArrows(Canvas& canvas) const
{
    const TabBarColors colors = Colors();
    const QColor arrow = colors.scroll.lightness() < 100 ? Qt::lightGray : Qt::black;
    const int middle = height() / 2;
    for (const int direction : {-1, 1}) {
        const QRect button(direction < 0 ? 0 : kArrowWidth, 0, kArrowWidth, height());
        canvas.FillSolid(button, colors.scroll);
        canvas.DrawRectEx(button, {colors.arrowFrame});
        const int base = button.center().x() - 2 * direction;
        const QPoint triangle[] = {{base, middle - 4}, {base + 4 * direction, middle}, {base, middle + 4}};
        canvas.SelectPen({arrow});
        canvas.DrawPolygon(triangle, arrow);
    }
}

void CTabBar::Scroll(int step)
{
    if (step < 0 || ItemRect(Count() - 1).right() >= width())
        m_firstVisible = std::clamp(m_firstVisible + step, 0, Count() - 1);
    update();
}

void CTabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (HasArrows() && event->pos().x() < kArrowsWidth)
        return Scroll(event->pos().x() < kArrowWidth ? -1 : 1);

    const int index = Count() == 1 ? 0 : ItemAt(event->pos());
    if (index < 0)
        return;
    if (m_items[index].menu)
        return OpenMenu(index);
    if (index != m_current || m_items[index].repeats || Count() == 1) {
        SetCurSel(index);
        if (const int command = m_items[index].command)
            emit Activated(command);
    }
}

// Away from the edge that the bar lies along, so that the menu does not cover it. An empty list still opens, so that
// the click is seen to have been taken.
void CTabBar::OpenMenu(int index)
{
    const std::vector<ListEntry> entries = m_items[index].menu();
    auto* menu = new QMenu(this);
    menu->setObjectName("tabMenu");
    AddListEntries(*menu, entries, [this](int command) {
        QMetaObject::invokeMethod(
            this, [this, command] { emit Activated(command); }, Qt::QueuedConnection);
    });
    if (entries.empty())
        menu->addAction("无")->setEnabled(false);
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        menu->deleteLater();
        m_menuItem = -1;
        update();
    });
    m_menuItem = index;
    update();
    const bool atTop = parentWidget() && geometry().center().y() < parentWidget()->height() / 2;
    menu->popup(
        mapToGlobal(QPoint(std::max(ItemRect(index).left(), 0), atTop ? height() : -menu->sizeHint().height())));
}

// Only a tab with a tip takes the hover, which stays on it until the mouse leaves the bar or reaches another.
void CTabBar::mouseMoveEvent(QMouseEvent* event)
{
    const int index = ItemAt(event->pos());
    if (index < 0)
        return m_tip->UpdateTipText({});
    if (index == m_hover || m_items[index].tip.isEmpty())
        return;
    m_hover = index;
    m_tip->UpdateTipText(m_items[index].tip);
    update();
}

void CTabBar::leaveEvent(QEvent*)
{
    m_hover = -1;
    m_tip->UpdateTipText({});
    update();
}

bool CTabBar::event(QEvent* event)
{
    if (event->type() == QEvent::Resize && !HasArrows())
        m_firstVisible = 0;
    // The bar's own tip shows the tabs' texts.
    return event->type() == QEvent::ToolTip || QWidget::event(event);
}
