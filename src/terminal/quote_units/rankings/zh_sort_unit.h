// The combined ranking in a slot of a custom layout, and its settings.
#pragma once

#include "terminal/quote_units/rankings/ranking_board.h"
#include "terminal/units/unit.h"

#include <QDialog>

class QListWidget;

struct RankingCells {
    int side = 2; // of the grid: 2 or 3
    std::array<RankingType, kRankingTypeCount> order{
        RankingType::Rise,      RankingType::Fall,         RankingType::Range,
        RankingType::SpeedUp,   RankingType::SpeedDown,    RankingType::VolumeRatio,
        RankingType::OrdersTop, RankingType::OrdersBottom, RankingType::Amount};

    std::vector<RankingType> Shown() const { return {order.begin(), order.begin() + side * side}; }
};

class CZhSortUnit : public CUnit {
public:
    explicit CZhSortUnit(const new_unit_info& info);

    const RankingBoard& Board() const { return m_board; }

    void OnHostTimer(HostTimer timer) override;
    StockIndex SelectedStock() const override { return m_board.SelectedStock(); }
    StockList LiveStocks() const override { return {}; }
    void LoadOptions(const Profile& profile, const QString& section) override;
    void SaveOptions(Profile& profile, const QString& section) const override;

protected:
    void RequestData() override;
    void OnAnswer(int kind) override;
    void Layout() override;
    void Draw(Canvas& canvas) override;

    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void SetCells(const RankingCells& cells);
    void ShowOptionsMenu(QPoint globalPosition);
    void EditCells();
    // Emits the signal, if the selection holds a stock.
    void Announce(void (CUnit::*signal)(StockIndex));
    QRect OptionsIcon() const { return {width() - 20, 3, 16, 16}; }

    RankingCells m_cells;
    RankingBoard m_board;
};

class CZhSortSetDlg : public QDialog {
public:
    CZhSortSetDlg(const RankingCells& cells, QWidget* parent);
    const RankingCells& Cells() const { return m_cells; }

private:
    void FillLists();
    void PutIntoCell();

    RankingCells m_cells;
    QListWidget* m_types;
    QListWidget* m_shown;
};
