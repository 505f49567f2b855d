// A market of 12,000 securities, and whether a grid's row numbers show whole in it.
#pragma once

#include "platform/format.h"
#include "support/terminal/securities.h"
#include "support/ui.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/grid/engine/grid_unit.h"

#include <gtest/gtest.h>

// Both main markets list the most they can hold.
inline void FillBothMarkets()
{
    for (const auto& [market, firstCode] : {std::pair(MARKET_SZ, 1), std::pair(MARKET_SH, 600000)}) {
        std::vector<stock_code_record> records;
        for (int i = 0; i < kMaxStocksPerMarket; ++i)
            records.push_back(MakeStockRecord(market, Format("%06d", firstCode + i), "股票" + QString::number(i)));
        g_stockTable->SetRecords(market, records);
    }
}

// The first and last column of x in the rectangle that hold anything but the background.
inline std::pair<int, int> InkColumns(const QImage& picture, const QRect& rect, QRgb background)
{
    std::pair<int, int> ink = {INT_MAX, -1};
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (picture.pixel(x, y) != background)
                ink = {std::min(ink.first, x), std::max(ink.second, x)};
    return ink;
}

// Brings the row on to the screen: its number, inside the lines of its cell, is as wide as when drawn alone.
inline void ExpectRowNumberWhole(CGridUnit& grid, int row, const QString& screenshot)
{
    grid.SelectStock(grid.Rows()[row].stock);
    const QImage picture = Screenshot(grid, screenshot);
    const double scale = picture.devicePixelRatio();
    const QRgb background = SchemeColor(ColorSlot::GridBackground).rgb();
    const QRect cell(0, grid.RowRect(row).top(), grid.GetCornerRect().width() - 1, grid.RowRect(row).height() - 1);
    const auto [left, right] =
        InkColumns(picture, QRectF(cell.topLeft() * scale, cell.size() * scale).toRect(), background);

    QImage alone(picture.width(), picture.height(), picture.format());
    alone.setDevicePixelRatio(scale);
    alone.fill(background);
    {
        Canvas canvas(&alone);
        canvas.SelectFont(KitFont::Report);
        canvas.PrintText(cell.width(), 0, SchemeColor(ColorSlot::GridFixedText), QString::number(row + 1));
    }
    const auto [aloneLeft, aloneRight] = InkColumns(alone, alone.rect(), background);
    EXPECT_GT(left, 0) << "row " << row + 1;
    EXPECT_EQ(right - left, aloneRight - aloneLeft) << "row " << row + 1;
}
