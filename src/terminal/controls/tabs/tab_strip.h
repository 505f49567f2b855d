// A row or a column of skinned tabs. Tabs that do not fit are divided into screens, with arrows to page between them.
#pragma once

#include "libs/skin/skin_button.h"

#include <QWidget>

#include <vector>

struct strip_tab_change {
    int previousIndex;
    int previousId;
    int index;
    int id;
};

class CSkinTabStrip : public QWidget {
    Q_OBJECT
public:
    // Where the strip stands beside what it switches. A narrow tab of a column keeps to the side towards that.
    enum class Side { Top, Bottom, Left, Right };

    // The first tab starts at `margin`. The strip comes with art for its side.
    explicit CSkinTabStrip(Side side, QPoint margin = {}, QWidget* parent = nullptr);

    // Before tabs are added.
    void LoadTabBitmaps(const StateArt& art) { m_art = art; }
    void SetTabOverlap(int pixels) { m_overlap = pixels; }
    void SetTabShrink(int pixels) { m_shrink = pixels; }
    // Of the tab at `index`; without one, of all tabs, present and future.
    void SetTabColors(const QColor& normal, const QColor& down, const QColor& hover, int index = -1);
    // A gradient from top to bottom.
    void SetStripColors(const QColor& top, const QColor& bottom);

    // -1 appends. The first tab becomes current. False when the id is taken.
    bool AddTab(int position, int id, const QString& text, const QString& tip = {}, bool narrow = false);
    void RemoveAllTabs();
    // -1 when there is none.
    int IndexOf(int id) const;
    int Count() const { return int(m_tabs.size()); }

    // Stays on the screen that shows. False when there is no such tab.
    bool SetCurTab(int index);
    int GetCurTab() const { return m_current; }
    int GetCurId() const { return m_current < 0 ? 0 : m_tabs[m_current].id; }
    bool SetTabData(int index, int value);
    int GetTabData(int index) const { return Has(index) ? m_tabs[index].data : 0; }

    QSize sizeHint() const override;

signals:
    // By the user only.
    void TabChanged(const strip_tab_change& change);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Tab {
        CSkinButton* button;
        int id;
        bool narrow;
        int length; // along the strip
        int data = 0;
    };

    bool IsRow() const { return m_side == Side::Top || m_side == Side::Bottom; }
    bool Has(int index) const { return index >= 0 && index < Count(); }
    CSkinButton* MakeArrow(const QString& name, const QString& art, int step);
    void OnTabClicked(int id);
    int PlaceArrows();
    std::vector<int> FirstTabsOfScreens(int arrowsStart) const;
    QRect TabRect(const Tab& tab, int start) const;
    void Arrange();

    Side m_side;
    QPoint m_margin;
    StateArt m_art;
    int m_overlap = 1;
    int m_shrink = 0;
    std::array<QColor, 3> m_textColors{Qt::black, Qt::white, Qt::black};
    QColor m_topColor{0xC0C0C0};
    QColor m_bottomColor{0xC0C0C0};
    CSkinButton* m_backward;
    CSkinButton* m_forward;
    std::vector<Tab> m_tabs;
    int m_current = -1;
    int m_screen = 0;
};
