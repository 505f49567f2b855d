// The column titles of a CQueryListCtrl, painted in the page's colours. A click sorts, and a double click brings the
// rows' first order back.
#pragma once

#include <QFont>
#include <QHeaderView>

#include <optional>

struct list_sort_state {
    int column = 0;
    Qt::SortOrder order = Qt::AscendingOrder;
};

class CXHeaderCtrl : public QHeaderView {
    Q_OBJECT

public:
    explicit CXHeaderCtrl(QWidget* parent);

    // Both hold until the system's colours change, which gives every header the button face's colours again.
    void SetBkColor(const QColor& color);
    void SetTextColor(const QColor& color);
    // For measuring the titles.
    const QFont& GetFont() const { return m_font; }
    // The width of a title on its widest line: on one, or broken on two where a list shows its columns whole only so.
    int TitleWidth(const QString& title, bool twoLines) const;
    // Whether the titles take two lines; true where that changed the header's height.
    bool SetTwoLineTitles(bool twoLines);
    QSize sizeHint() const override;

    std::optional<list_sort_state> Sort() const { return m_sort; }
    // A click that chose a sort makes the header busy until the list has sorted: clicks meanwhile do nothing.
    void SetBusy(bool busy) { m_busy = busy; }

signals:
    void SortChanged();
    void ColumnOrderRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ReadSystemColors();
    void SetSort(std::optional<list_sort_state> sort);
    // The column whose title takes a click there, away from the dividers.
    std::optional<int> TitleAt(int x) const;
    void DrawTitle(QPainter& painter, const QRect& rect, int column) const;

    QColor m_bkColor;
    QColor m_textColor;
    QColor m_highlightColor;
    QColor m_shadowColor;
    qint64 m_systemColors = 0; // the application palette that they were read from
    QFont m_font;
    bool m_busy = false;
    bool m_twoLines = false;
    std::optional<list_sort_state> m_sort;
};
