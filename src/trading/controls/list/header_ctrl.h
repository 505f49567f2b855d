// The column titles of a CQueryListCtrl. A click sorts, and a double click brings the rows' first order back.
#pragma once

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

    std::optional<list_sort_state> Sort() const { return m_sort; }

signals:
    void SortChanged();
    void ColumnOrderRequested();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int column) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SetSort(std::optional<list_sort_state> sort);

    std::optional<list_sort_state> m_sort;
};
