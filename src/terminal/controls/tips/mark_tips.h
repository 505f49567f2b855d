// The symbol of a marked security, and the note that shows when the mouse rests on it.
#pragma once

#include "terminal/controls/tips/tool_tip.h"
#include "terminal/core/securities/records.h"

#include <QPointer>

#include <optional>
#include <vector>

class Canvas;

// A window removes its regions before it draws its list anew, and passes its mouse moves on.
class CMarkTips {
public:
    // In the window's coordinates; a region without a window belongs to every one.
    void AddRegion(const QRect& rect, const stock_code_record* record, const QWidget* window);
    // Also those without a window.
    void RemoveWindowRegions(const QWidget* window);

    void OnMouseMove(QPoint point, QWidget* window);
    std::optional<QString> GetTextAt(QPoint point, const QWidget* window) const;

private:
    struct Region {
        QRect rect;
        SecurityId security;
        QPointer<const QWidget> window;
        bool everyWindow;
    };

    std::vector<Region> m_regions;
    QPointer<CMyToolTipCtrl> m_tip; // a child of the window that last showed a note
    QPoint m_lastPoint;
};

inline CMarkTips g_markTips;

// Returns the extent drawn, which is empty for a security without a mark. A note's region goes to g_markTips, for
// `window`, in which the canvas has its origin at `offset`.
QSize DrawStockMark(Canvas& canvas, const stock_code_record* record, QPoint position, const QWidget* window,
                    QPoint offset = {});
