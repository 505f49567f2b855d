// The nine short lists of the combined ranking, as a unit and the floating window both show them.
#pragma once

#include "terminal/core/securities/ranges.h"
#include "terminal/quote_session/protocol/quote_protocol.h"

#include <QRect>

class Canvas;
class QWidget;

// In the order of the server's answer. Layout files keep these numbers.
enum class RankingType { Rise, Fall, Range, SpeedUp, SpeedDown, VolumeRatio, OrdersTop, OrdersBottom, Amount };
constexpr int kRankingTypeCount = 9;
constexpr int kMaxRankingRows = 20;

// The categories that the menus offer.
inline constexpr std::array kRankingCategories{kCategoryShA,      kCategoryShB,     kCategorySzA,     kCategorySzB,
                                               kCategoryShBonds,  kCategorySzBonds, kCategoryAShares, kCategoryBShares,
                                               kCategorySmeBoard, kCategoryWarrants};

QString RankingTitle(RankingType type);
// From the table's quotes. The two speed lists stay empty.
Rankings RankLocally(int category);

class RankingBoard {
public:
    // The types fill the cells column by column. Selects the first item.
    void SetCells(std::vector<RankingType> types, int gridRows);
    void SetArea(const QRect& area) { m_area = area; }
    void SetLists(Rankings lists) { m_lists = std::move(lists); }

    // "综合排名 - " and the category.
    QString Caption() const;
    const ranking_list& List(RankingType type) const { return m_lists[int(type)]; }
    // As many as a cell has room for.
    int RowsPerList() const;
    StockIndex SelectedStock() const;

    // Each is false when it has left the selection alone.
    bool SelectAt(QPoint point);
    bool MoveSelection(int key);

    // Mark tips are registered for `window`.
    void Draw(Canvas& canvas, const QWidget* window) const;
    // The lines between the cells alone, with no tips left for `window`.
    void DrawGrid(Canvas& canvas, const QWidget* window) const;

    int category = kCategoryAShares;

private:
    QRect CellRect(int cell) const;
    void DrawList(Canvas& canvas, int cell, const QWidget* window) const;

    std::vector<RankingType> m_cells;
    int m_gridRows = 1;
    QRect m_area;
    Rankings m_lists;
    int m_selectedCell = 0;
    int m_selectedRow = 0;
};

// Returns the extent of the name.
QSize DrawRankedName(Canvas& canvas, QPoint position, const stock_code_record& stock);
