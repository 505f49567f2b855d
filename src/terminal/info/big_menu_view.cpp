#include "terminal/info/big_menu_view.h"

#include "libs/skin/skin_scroll_bar.h"
#include "platform/gbk.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/info/big_menu_actions.h"
#include "terminal/quote_session/protocol/server_notices.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/view_registry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>

namespace {

constexpr char kMenuFace[] = "楷体_GB2312";
constexpr char kNoticeFace[] = "宋体";
constexpr int kItemFontSize = 32;
constexpr int kSectorTitleFontSize = 34;
constexpr int kNoticeFontSize = 14;
constexpr int kTitleTop = 18;
constexpr int kFirstItemTop = 60;
constexpr int kItemPitch = 35;
constexpr int kMarkerOffset = 40;
constexpr int kColumnShift = 10;
constexpr int kSmallestScalePercent = 45;

// The sector panel's cells.
constexpr int kCellWidth = 110;
constexpr int kCellHeight = 30;
constexpr int kCellPitch = 34;
constexpr int kCellLeft = 20;
constexpr int kColumnPitch = 154; // a cell and the gap after it
constexpr int kGap = 44;
constexpr int kSectorFontSizes[] = {24, 20, 18, 16};

QColor SlotColor(int slot)
{
    return SchemeColor(ColorSlot(slot));
}

// Scheme colours of the menu, by their numbers in the colour settings.
constexpr int kTitleSlot = 4;
constexpr int kItemSlot = 7;
constexpr int kRegionSlot = 5;
constexpr int kIndustrySlot = 14;
constexpr int kNoticeSlot = 14;
constexpr int kConceptSlot = 15;
constexpr int kFrameSlot = 26;

enum SectorGroup { kUserBlockCodes = 100, kRegionCodes = 200, kIndustryCodes = 300, kConceptCodes = 400 };

QColor SectorColor(int code)
{
    if (code >= kConceptCodes)
        return SlotColor(code < kConceptCodes + 100 ? kConceptSlot : kItemSlot);
    if (code >= kIndustryCodes)
        return SlotColor(kIndustrySlot);
    if (code >= kRegionCodes)
        return SlotColor(kRegionSlot);
    return SlotColor(kItemSlot);
}

// An item's label and the code typed for it, which line up in a column of their own.
std::pair<QString, QString> SplitTypedCode(const QString& text)
{
    static const QRegularExpression typed(R"( (\.\d+)$)");
    const QRegularExpressionMatch match = typed.match(text);
    if (!match.hasMatch())
        return {text, {}};
    return {text.first(match.capturedStart()), match.captured(1)};
}

const CellFont& MenuFont(int size)
{
    return g_drawKit.GetFont(kMenuFace, size, QFont::Normal);
}

// Bold as a second print one pixel to the right: a face emboldened by the font engine fills the gaps of characters
// with many strokes, such as 量, at these sizes.
void PrintHeavy(Canvas& canvas, int x, int y, const QColor& color, const QString& text)
{
    canvas.PrintText(x, y, color, text);
    canvas.PrintText(x + 1, y, color, text);
}

} // namespace

std::optional<int> MoveMenuSelection(int key, int selection, int count)
{
    if (count <= 0)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Left:
        if (selection >= kMaxItemsPerColumn)
            return selection - kMaxItemsPerColumn;
        return std::nullopt;
    case Qt::Key_Right:
        if (count > kMaxItemsPerColumn && selection < count - kMaxItemsPerColumn)
            return selection + kMaxItemsPerColumn;
        return std::nullopt;
    case Qt::Key_Up: return selection == 0 ? count - 1 : selection - 1;
    case Qt::Key_Down: return (selection + 1) % count;
    default: return std::nullopt;
    }
}

std::optional<int> sector_grid::Move(int key, int selection) const
{
    if (count <= 0)
        return std::nullopt;
    const int page = PageOf(selection);
    const int row = selection % PerPage() / columns;
    const int column = selection % columns;
    const int last = count - 1;
    switch (key) {
    case Qt::Key_PageUp:
        if (page > 0)
            return selection - PerPage();
        return std::nullopt;
    case Qt::Key_PageDown:
        if (page < Pages() - 1)
            return std::min(selection + PerPage(), last);
        return std::nullopt;
    case Qt::Key_Up:
        if (row > 0 || page > 0)
            return selection - columns;
        return std::nullopt;
    case Qt::Key_Down:
        if ((row < rows - 1 || page < Pages() - 1) && std::min(selection + columns, last) != selection)
            return std::min(selection + columns, last);
        return std::nullopt;
    case Qt::Key_Right:
        if (selection == last || column == columns - 1)
            return selection - column;
        return selection + 1;
    case Qt::Key_Left:
        if (column == 0)
            return std::min(selection + columns - 1, last);
        return selection - 1;
    default: return std::nullopt;
    }
}

// The menu panel.

void CMenuPanel::SetPage(int page, std::vector<menu_entry> entries, int selection)
{
    m_page = page;
    if (const QString title = PageTitle(page); !title.isEmpty())
        m_title = title;
    m_entries = std::move(entries);
    m_selection = m_entries.empty() ? 0 : std::clamp(selection, 0, int(m_entries.size()) - 1);
    Layout(Rect());
}

const CellFont& CMenuPanel::ItemFont() const
{
    return MenuFont(std::max(12, qRound(kItemFontSize * m_scale)));
}

void CMenuPanel::Layout(const QRect& rect)
{
    SetRect(rect);
    Invalidate();
    const int columns = Columns();
    const int width = rect.width();

    // The full size needs a full column, the notice line below it and the marker's room before each column; every page
    // takes the same size.
    const auto widest = [&](const CellFont& font, int& suffixX) {
        int main = 0;
        int suffix = 0;
        for (const menu_entry& entry : m_entries) {
            const auto [label, typed] = SplitTypedCode(entry.text);
            main = std::max(main, font.Width(label));
            suffix = std::max(suffix, typed.isEmpty() ? 0 : font.Width(QString(" ") + typed));
        }
        suffixX = main;
        return main + suffix;
    };
    m_scale = 1;
    int suffixX = 0;
    const int needHeight = kFirstItemTop + kItemPitch * kMaxItemsPerColumn + kNoticeFontSize + 4;
    const int needWidth = columns * (widest(MenuFont(kItemFontSize), suffixX) + kMarkerOffset) + kMarkerOffset;
    m_scale = std::min({1.0, qreal(rect.height()) / needHeight, qreal(width) / needWidth});
    m_scale = std::max(m_scale, kSmallestScalePercent / 100.0);

    const CellFont& font = ItemFont();
    const int itemWidth = widest(font, suffixX);
    m_suffixX = suffixX;
    if (columns == 1) {
        m_x1 = (width - itemWidth) / 2;
    } else {
        const int gap = (width - 2 * itemWidth) / 3;
        m_x1 = gap;
        m_x2 = itemWidth + 2 * gap;
    }
    const int shift = qRound(kColumnShift * m_scale);
    m_x1 -= shift;
    m_x2 -= shift;

    m_hitRects.clear();
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const int row = i < kMaxItemsPerColumn ? i : i - kMaxItemsPerColumn;
        const QPoint at(i < kMaxItemsPerColumn ? m_x1 : m_x2, qRound((kFirstItemTop + kItemPitch * row) * m_scale));
        const auto [label, typed] = SplitTypedCode(m_entries[size_t(i)].text);
        const int textWidth = typed.isEmpty() ? font.Width(label) : m_suffixX + font.Width(QString(" ") + typed);
        m_hitRects.emplace_back(at, QSize(textWidth, font.Height()));
    }
    m_scrollY = 0;
    FollowSelection();
}

// A page that is taller than the view even at its smallest scale moves up to show the selected item above the
// notice line.
void CMenuPanel::FollowSelection()
{
    if (m_selection < 0 || m_selection >= int(m_hitRects.size()))
        return;
    const QRect item = m_hitRects[size_t(m_selection)];
    const int margin = item.height() / 2;
    const int room = Rect().height() - kNoticeFontSize - 4;
    if (item.bottom() + margin - m_scrollY >= room)
        m_scrollY = item.bottom() + margin - room + 1;
    if (item.top() - margin - m_scrollY < 0)
        m_scrollY = item.top() - margin;
    m_scrollY = std::max(m_scrollY, 0);
    Invalidate();
}

QRect CMenuPanel::ItemRect(int item) const
{
    return item >= 0 && item < int(m_hitRects.size()) ? m_hitRects[size_t(item)].translated(0, -m_scrollY) : QRect();
}

int CMenuPanel::ItemAt(QPoint point) const
{
    for (int i = 0; i < int(m_hitRects.size()); ++i)
        if (ItemRect(i).contains(point - Rect().topLeft()))
            return i;
    return -1;
}

void CMenuPanel::Draw(Canvas& canvas)
{
    const int width = Rect().width();
    const int height = Rect().height();

    canvas.SelectFont(g_drawKit.GetFont(kNoticeFace, kNoticeFontSize));
    if (!g_urgentNoticeTitle.isEmpty())
        canvas.PrintTextRight(0, height - 2 - kNoticeFontSize, SlotColor(kNoticeSlot), width - 2, g_urgentNoticeTitle);

    const CellFont& font = ItemFont();
    canvas.SelectFont(font);
    const int titleWidth = font.Width(m_title);
    PrintHeavy(canvas, (width - titleWidth) / 2, qRound(kTitleTop * m_scale) - m_scrollY, SlotColor(kTitleSlot),
               m_title);

    for (int i = 0; i < int(m_entries.size()); ++i) {
        const QRect at = ItemRect(i);
        const auto [label, typed] = SplitTypedCode(m_entries[size_t(i)].text);
        PrintHeavy(canvas, at.left(), at.top(), SlotColor(kItemSlot), label);
        if (!typed.isEmpty())
            PrintHeavy(canvas, at.left() + m_suffixX, at.top(), SlotColor(kItemSlot), QString(" ") + typed);
    }

    // The pointer before the selected item.
    if (const QRect selected = ItemRect(m_selection); !selected.isEmpty()) {
        const int size = font.Height() * 2 / 3;
        const int left = selected.left() - qRound(kMarkerOffset * m_scale);
        const int middle = selected.center().y();
        const QPoint corners[] = {{left, middle - size / 2}, {left + size, middle}, {left, middle + size / 2}};
        canvas.DrawPolygon(corners, SlotColor(kTitleSlot));
    }
}

void CMenuPanel::KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return Execute();
    if (const auto moved = MoveMenuSelection(key, m_selection, int(m_entries.size()))) {
        m_selection = *moved;
        FollowSelection();
    }
}

bool CMenuPanel::MousePress(QPoint point, bool doubleClick)
{
    const int item = ItemAt(point);
    if (item < 0)
        return false;
    const bool chosen = item == m_selection || doubleClick;
    m_selection = item;
    FollowSelection();
    if (chosen)
        Execute();
    return chosen;
}

void CMenuPanel::Execute()
{
    if (m_selection >= int(m_entries.size()))
        return;
    const menu_entry entry = m_entries[size_t(m_selection)];
    if (entry.action != kMenuRunFunction)
        PushMenuPosition(m_page, m_selection);
    m_host.OnMenuAction(entry.action, entry.value);
}

// The sector panel.

CSectorPickPanel::CSectorPickPanel(CBigMenuView& host, CSkinScrollBar& scrollBar) : m_host(host), m_scrollBar(scrollBar)
{}

void CSectorPickPanel::BuildNames()
{
    m_names.clear();
    for (int i = 0; i < int(g_userBlocks.size()); ++i)
        m_names.push_back({g_userBlocks[size_t(i)].name.Text(), kUserBlockCodes + i});
    for (int i = 0; i < int(RegionNames().size()); ++i)
        m_names.push_back({RegionNames()[i], kRegionCodes + i});
    for (int i = 0; i < int(IndustryNames().size()); ++i)
        m_names.push_back({IndustryNames()[i], kIndustryCodes + i});
    for (int i = 0; i < int(g_conceptSectors.size()); ++i)
        m_names.push_back({g_conceptSectors[size_t(i)].name, kConceptCodes + i});
    // The terminal keeps no combination sectors.
}

int CSectorPickPanel::GetSelectedCode() const
{
    return m_selection < int(m_names.size()) ? m_names[size_t(m_selection)].code : -1;
}

void CSectorPickPanel::Layout(const QRect& rect)
{
    SetRect(rect);
    Invalidate();
    m_page = 0;
    m_selection = 0;
    m_grid = {.count = int(m_names.size()),
              .columns = std::max(1, (rect.width() + 4) / kColumnPitch),
              .rows = std::max(1, (rect.height() - kTop) / kCellPitch)};
    const bool paged = m_grid.Pages() > 1;
    m_extraGap = paged && m_grid.columns > 1 ? kGap - kScrollBarWidth / (m_grid.columns - 1) : kGap;
    m_scrollBar.setVisible(paged && m_host.ActivePanel() == CBigMenuView::PanelKind::Sectors);
    if (paged) {
        const QSignalBlocker quiet(m_scrollBar);
        m_scrollBar.setGeometry(rect.right() + 1 - kScrollBarWidth, rect.top() + kTop, kScrollBarWidth,
                                rect.height() - kTop);
        m_scrollBar.setRange(0, m_grid.Pages() - 1);
        m_scrollBar.setPageStep(1);
        m_scrollBar.setValue(0);
    }
}

QPoint CSectorPickPanel::CellOrigin(int item) const
{
    const int cell = item % m_grid.PerPage();
    return {kCellLeft + cell % m_grid.columns * (kCellWidth + m_extraGap), kTop + cell / m_grid.columns * kCellPitch};
}

QRect CSectorPickPanel::ItemRect(int item) const
{
    if (item < 0 || item >= m_grid.count || m_grid.PageOf(item) != m_page)
        return {};
    return {CellOrigin(item), QSize(kCellWidth, kCellHeight)};
}

int CSectorPickPanel::ItemAt(QPoint point) const
{
    const int first = m_page * m_grid.PerPage();
    const int last = std::min(first + m_grid.PerPage(), m_grid.count);
    for (int item = first; item < last; ++item)
        if (ItemRect(item).contains(point - Rect().topLeft()))
            return item;
    return -1;
}

void CSectorPickPanel::Draw(Canvas& canvas)
{
    const CellFont& title = MenuFont(kSectorTitleFontSize);
    canvas.SelectFont(title);
    PrintHeavy(canvas, (Rect().width() - title.Width(QString("选择板块"))) / 2, kTitleTop, SlotColor(kTitleSlot),
               "选择板块");

    const int first = m_page * m_grid.PerPage();
    const int last = std::min(first + m_grid.PerPage(), m_grid.count);
    for (int item = first; item < last; ++item) {
        const sector_name& sector = m_names[size_t(item)];
        // A long name takes a smaller size rather than run into its neighbour.
        const CellFont* font = &MenuFont(kSectorFontSizes[0]);
        for (const int size : kSectorFontSizes)
            if (font = &MenuFont(size); font->Width(sector.name) <= kCellWidth)
                break;
        canvas.SelectFont(*font);
        const QPoint at = CellOrigin(item);
        const int top = at.y() + (MenuFont(kSectorFontSizes[0]).Height() - font->Height()) / 2;
        PrintHeavy(canvas, at.x(), top, SectorColor(sector.code), font->Elided(sector.name, kCellWidth - 1));
        if (item == m_selection)
            canvas.DrawRectEx(QRect(at - QPoint(1, 1), QSize(kCellWidth + 2, kCellHeight - 2)),
                              Pen{SlotColor(kFrameSlot)});
    }
    if (m_scrollBar.isVisible())
        canvas.FillBar(QRect(Rect().width() - kScrollBarWidth, 0, kScrollBarWidth, kTop), KitFill::Background);
}

void CSectorPickPanel::Select(int item)
{
    m_selection = item;
    m_page = m_grid.PageOf(item);
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar.setValue(m_page);
    Invalidate();
}

void CSectorPickPanel::KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return Choose();
    if (const auto moved = m_grid.Move(key, m_selection))
        Select(*moved);
}

void CSectorPickPanel::ScrollToPage(int page)
{
    if (page < 0 || page >= m_grid.Pages())
        return;
    Select(page * m_grid.PerPage());
}

bool CSectorPickPanel::MousePress(QPoint point, bool doubleClick)
{
    const int item = ItemAt(point);
    if (item < 0)
        return false;
    const bool chosen = item == m_selection || doubleClick;
    Select(item);
    if (chosen)
        Choose();
    return chosen;
}

void CSectorPickPanel::Hide()
{
    m_scrollBar.hide();
}

void CSectorPickPanel::Choose()
{
    if (!m_names.empty())
        m_host.OnSectorPicked(m_asCharts, GetSelectedCode());
}

// The view.

CBigMenuView::CBigMenuView()
    : m_scrollBar(new CSkinScrollBar(Qt::Vertical, this)), m_menu(*this), m_sectors(*this, *m_scrollBar)
{
    setWindowTitle("大字菜单");
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int page) {
        m_sectors.ScrollToPage(page);
        update();
    });
    OnMenuAction(kMenuMainPage, 0);
}

CBigMenuView::~CBigMenuView() = default;

void CBigMenuView::OnActivateView(bool active)
{
    if (!active)
        return;
    SetToolbarSet(ToolbarSet::Plain);
    setFocus();
}

MsgResult CBigMenuView::ProcessMsg(int message, MsgParam, MsgParam)
{
    switch (message) {
    case UM_MENU_HOME:
        g_menuBackStack.Clear();
        ShowPage(kMenuMainPage);
        return 1;
    case UM_BIGMENU_REFRESH: RefreshMenu(); return 1;
    default: return 0;
    }
}

void CBigMenuView::RefreshMenu()
{
    m_scrollBar->SetColorScheme(g_drawKit.GetFill(KitFill::Background));
    if (m_active == PanelKind::Menu)
        m_menu.Invalidate();
    else
        m_sectors.Invalidate();
    update();
}

void CBigMenuView::ShowPage(int page, int selection)
{
    m_offer = CurrentMenuOffer();
    m_menu.SetPage(page, BuildMenuPage(page, m_offer), selection);
    SwitchPanel(PanelKind::Menu);
}

void CBigMenuView::OnMenuAction(int action, int value)
{
    switch (action) {
    case kMenuChoosePeriod: g_menuPeriod = value; return ShowPage(kMenuIndicatorPage);
    case kMenuChooseRanking: g_menuRankingKind = value + 201; return ShowPage(kMenuRankingCategoryPage);
    case kMenuSectorList:
    case kMenuSectorCharts:
        m_sectors.SetMode(action == kMenuSectorCharts);
        m_sectors.BuildNames();
        return SwitchPanel(PanelKind::Sectors);
    case kMenuRunFunction: return RunMenuValue(value, m_offer);
    default:
        if (action >= 0 && action < kBigMenuPageCount)
            ShowPage(action);
    }
}

void CBigMenuView::OnSectorPicked(bool asCharts, int code)
{
    ShowMenuSector(code - 100, asCharts);
}

void CBigMenuView::SwitchPanel(PanelKind panel)
{
    m_previous = m_active;
    m_active = panel;
    if (m_previous == PanelKind::Sectors && panel != PanelKind::Sectors)
        m_sectors.Hide();
    LayOutActive();
    update();
}

void CBigMenuView::LayOutActive()
{
    if (m_active == PanelKind::Menu)
        m_menu.Layout(rect());
    else
        m_sectors.Layout(rect());
}

void CBigMenuView::GoBack()
{
    if (const auto back = g_menuBackStack.Pop()) {
        ShowPage(back->first, back->second);
    }
}

void CBigMenuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_active == PanelKind::Menu)
        m_menu.Paint(painter);
    else
        m_sectors.Paint(painter);
}

void CBigMenuView::resizeEvent(QResizeEvent*)
{
    LayOutActive();
}

void CBigMenuView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    constexpr int kKeys[] = {Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Left,     Qt::Key_Right, Qt::Key_Up,
                             Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Escape};
    if (event->modifiers() & ~Qt::KeypadModifier || std::ranges::find(kKeys, key) == std::end(kKeys))
        return CTerminalView::keyPressEvent(event);
    if (m_active == PanelKind::Menu)
        m_menu.KeyDown(key);
    else
        m_sectors.KeyDown(key);
    if (key == Qt::Key_Escape) {
        if (g_menuBackStack.Size() == 0)
            return CTerminalView::keyPressEvent(event);
        GoBack();
    }
    update();
}

bool CBigMenuView::Click(QPoint point, bool doubleClick)
{
    const bool ran =
        m_active == PanelKind::Menu ? m_menu.MousePress(point, doubleClick) : m_sectors.MousePress(point, doubleClick);
    update();
    return ran;
}

void CBigMenuView::mousePressEvent(QMouseEvent* event)
{
    m_pressRan = false;
    if (event->button() == Qt::RightButton) {
        GoBack();
        update();
    } else if (event->button() == Qt::LeftButton) {
        m_pressRan = Click(event->position().toPoint(), false);
    }
}

void CBigMenuView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !std::exchange(m_pressRan, false))
        Click(event->position().toPoint(), true);
}

void CBigMenuView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool overItem = m_active == PanelKind::Menu ? m_menu.ItemAt(point) >= 0 : m_sectors.ItemAt(point) >= 0;
    setCursor(overItem ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
