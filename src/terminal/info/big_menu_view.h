// The view "BigMenu" (大字菜单): the big-font menu, drawn by two panels that are no windows. The menu panel shows one
// page of numbered items; the sector panel lists every sector as a grid of names, page by page. Esc or a right click
// goes back along the pages chosen so far.
#pragma once

#include "terminal/controls/widgets/view_panel.h"
#include "terminal/info/big_menu.h"
#include "terminal/workspace/terminal_view.h"

#include <optional>

class CBigMenuView;
class CSkinScrollBar;
class CellFont;

constexpr char kBigMenuView[] = "BigMenu";

// The selection after a key on a page of `count` items in columns of thirteen; none when the key moves nothing.
std::optional<int> MoveMenuSelection(int key, int selection, int count);

// The sector panel's cells: pages of rows x columns, filled row by row.
struct sector_grid {
    int count = 0;
    int columns = 1;
    int rows = 1;

    int PerPage() const { return columns * rows; }
    int Pages() const { return count <= PerPage() ? 1 : (count + PerPage() - 1) / PerPage(); }
    int PageOf(int item) const { return item / PerPage(); }
    // The selection after a key; none when the key moves nothing.
    std::optional<int> Move(int key, int selection) const;
};

class CMenuPanel : public CViewPanel {
public:
    explicit CMenuPanel(CBigMenuView& host) : m_host(host) {}

    void SetPage(int page, std::vector<menu_entry> entries, int selection);
    int Page() const { return m_page; }
    int Selection() const { return m_selection; }
    const std::vector<menu_entry>& Entries() const { return m_entries; }
    int Columns() const { return m_entries.size() > size_t(kMaxItemsPerColumn) ? 2 : 1; }
    // Where each item is drawn, in the panel, with the page moved up to show the selected item.
    QRect ItemRect(int item) const;

    void Layout(const QRect& rect);
    void KeyDown(int key);
    // True when it carried the item out.
    bool MousePress(QPoint point, bool doubleClick);
    int ItemAt(QPoint point) const;
    void Execute();

protected:
    void Draw(Canvas& canvas) override;

private:
    // The page title takes it too.
    const CellFont& ItemFont() const;
    void FollowSelection();

    CBigMenuView& m_host;
    int m_page = 0;
    QString m_title;
    std::vector<menu_entry> m_entries;
    int m_selection = 0;
    qreal m_scale = 1; // below 1 when the pages must shrink to fit
    int m_x1 = 0;
    int m_x2 = 0;
    int m_suffixX = 0;             // where the typed codes of the items line up
    std::vector<QRect> m_hitRects; // unmoved
    int m_scrollY = 0;
};

struct sector_name {
    QString name;
    int code; // 100 + user block, 200 + region, 300 + industry, 400 + concept, 500 + combination

    bool operator==(const sector_name&) const = default;
};

class CSectorPickPanel : public CViewPanel {
public:
    static constexpr int kScrollBarWidth = 16;
    static constexpr int kTop = 60;

    CSectorPickPanel(CBigMenuView& host, CSkinScrollBar& scrollBar);

    void SetMode(bool asCharts) { m_asCharts = asCharts; }
    bool AsCharts() const { return m_asCharts; }
    void BuildNames();
    const std::vector<sector_name>& Names() const { return m_names; }
    const sector_grid& Grid() const { return m_grid; }
    int Selection() const { return m_selection; }
    int CurrentPage() const { return m_page; }
    // The sector code of the selection; -1 without names.
    int GetSelectedCode() const;
    QRect ItemRect(int item) const;

    // In the host; the scroll bar, when it shows, takes the right edge.
    void Layout(const QRect& rect);
    void KeyDown(int key);
    bool MousePress(QPoint point, bool doubleClick);
    int ItemAt(QPoint point) const;
    void ScrollToPage(int page);
    void Hide();
    void Choose();

protected:
    void Draw(Canvas& canvas) override;

private:
    void Select(int item);
    QPoint CellOrigin(int item) const;

    CBigMenuView& m_host;
    CSkinScrollBar& m_scrollBar;
    bool m_asCharts = false;
    std::vector<sector_name> m_names;
    sector_grid m_grid;
    int m_page = 0;
    int m_selection = 0;
    int m_extraGap = 44;
};

class CBigMenuView : public CTerminalView {
    Q_OBJECT
public:
    enum class PanelKind { Menu, Sectors };

    CBigMenuView();
    ~CBigMenuView() override;

    void OnActivateView(bool active) override;
    void ApplyColors() override { RefreshMenu(); }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

    // Colours or settings changed.
    void RefreshMenu();
    // An item of the menu panel, or the start (kMenuMainPage, 0).
    void OnMenuAction(int action, int value);
    // From the sector panel.
    void OnSectorPicked(bool asCharts, int code);

    PanelKind ActivePanel() const { return m_active; }
    CMenuPanel& MenuPanel() { return m_menu; }
    CSectorPickPanel& SectorPanel() { return m_sectors; }
    CSkinScrollBar& ScrollBar() const { return *m_scrollBar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ShowPage(int page, int selection = 0);
    void SwitchPanel(PanelKind panel);
    void LayOutActive();
    void GoBack();
    bool Click(QPoint point, bool doubleClick);

    CSkinScrollBar* m_scrollBar;
    CMenuPanel m_menu;
    CSectorPickPanel m_sectors;
    PanelKind m_active = PanelKind::Menu;
    PanelKind m_previous = PanelKind::Menu;
    menu_offer m_offer;
    bool m_pressRan = false; // so that the double click that follows runs nothing more
};
