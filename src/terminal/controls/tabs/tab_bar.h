// The strip of tabs under a grid or a chart.
#pragma once

#include "terminal/controls/tabs/list_menus.h"

#include <QPolygon>
#include <QWidget>

#include <optional>

class Canvas;
class CellFont;
class CMyToolTipCtrl;

struct TabItem {
    QString text;
    int command = 0; // the owner's number for it, which Activated carries; a tab of 0 only becomes current
    // Makes the tab open a menu of these entries, whose commands Activated then carries. See ListMenu.
    std::function<std::vector<ListEntry>()> menu;
    bool repeats = false; // a click acts even while it is the current tab
    QString tip;
    QColor color; // of its text, when it has its own
};

// One of the shared lists, read when the menu opens.
inline std::function<std::vector<ListEntry>()> ListMenu(int menuKind)
{
    return [menuKind] { return GetListEntries(menuKind); };
}

struct TabBarColors {
    QColor background = Qt::black;
    QColor selectedTab{128, 0, 0};
    QColor tab{128, 128, 128};
    QColor scroll{128, 128, 128};
    QColor frame = Qt::black;
    QColor text = Qt::black;
    QColor selectedText{192, 192, 192};
    QColor hoverText = Qt::black;
    QColor arrowFrame{128, 0, 0};

    // To suit the active scheme: in outline with the "TranparentTab" setting, else filled.
    static TabBarColors FromScheme();
};

// It never takes the focus. Two arrows appear when the tabs do not fit.
class CTabBar : public QWidget {
    Q_OBJECT
public:
    enum class Style { Trapezoid, Cells, EqualCells, Slanted };

    // It follows TabBarColors::FromScheme until it is given colours.
    explicit CTabBar(QWidget* parent = nullptr, Style style = Style::Trapezoid);

    void SetColors(const TabBarColors& colors);
    void SetFont(const QString& face, int cellHeight);
    const QFont& TabFont() const;

    void AddItem(TabItem item) { InsertItem(Count(), std::move(item)); }
    void InsertItem(int index, TabItem item);
    void DeleteAllItems();
    void SetItemText(int index, const QString& text, const QString& tip = {});
    void SetItemColor(int index, const QColor& color);
    int Count() const { return int(m_items.size()); }
    const TabItem& Item(int index) const { return m_items.at(index); }

    // Past the end means the last tab; a negative index keeps the current one.
    void SetCurSel(int index);
    int GetCurSel() const { return m_current; }

    // Of all tabs together, at the bar's present height.
    int NeededWidth() const;
    bool HasArrows() const { return NeededWidth() > width(); }
    QRect ItemRect(int index) const { return Places().at(index).whole; }
    QSize sizeHint() const override;

signals:
    // The user chose a tab, or an entry of a tab's menu. A tab with a menu does not stay current.
    void Activated(int command);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Place {
        QRect whole;
        QRect text;
    };

    static constexpr int kCellsLeft = 1; // inside the bar's frame
    static QRect CellText(const QRect& cell) { return cell.adjusted(0, 1, -1, -1); }

    bool IsCells() const { return m_style == Style::Cells || m_style == Style::EqualCells; }
    TabBarColors Colors() const { return m_ownColors.value_or(TabBarColors::FromScheme()); }
    QString Caption(const TabItem& item) const;
    std::vector<Place> Measure() const;
    std::vector<Place> Places() const;
    QPolygon Outline(const Place& place) const;
    int ItemAt(QPoint point) const;
    void ItemsChanged();
    void Scroll(int step);
    void OpenMenu(int index);
    void DrawItem(Canvas& canvas, int index, const Place& place, bool selected) const;
    void DrawArrows(Canvas& canvas) const;

    Style m_style;
    CMyToolTipCtrl* m_tip;
    const CellFont* m_font = nullptr;
    std::optional<TabBarColors> m_ownColors;
    std::vector<TabItem> m_items;
    int m_current = 0;
    int m_hover = -1;
    int m_menuItem = -1; // whose menu is open
    int m_firstVisible = 0;
};
