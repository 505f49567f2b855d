#include "terminal/views/layout_designer.h"

#include "terminal/controls/draw/canvas.h"
#include "terminal/views/com_view2.h"
#include "terminal/workspace/menus.h"

#include <QMenu>
#include <QMouseEvent>

LayoutDesigner::LayoutDesigner(CComView2& view) : QWidget(&view), m_view(view)
{
    setObjectName("designer");
    setMouseTracking(true);
}

void LayoutDesigner::paintEvent(QPaintEvent*)
{
    constexpr int kVeilAlpha = 190;
    QColor veil = g_drawKit.GetFill(KitFill::Background);
    veil.setAlpha(kVeilAlpha);

    Canvas canvas(this);
    canvas.SelectFont(KitFont::Message);
    for (const auto& [slot, area] : m_view.Geometry().cells) {
        const CUnit* unit = m_view.Units().At(slot);
        canvas.FillSolid(area, veil);
        canvas.DrawRectEx(area, g_drawKit.GetPen(KitPen::GridSelection));
        canvas.PrintTextInRect(area, SchemeColor(ColorSlot::Title), Qt::AlignCenter,
                               unit ? g_unitTypes[unit->Type()].caption : QString("点击选择单元"));
    }
}

void LayoutDesigner::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore(); // the view drags the dividers
    if (m_view.IsDraggingDivider())
        return;
    for (const auto& [slot, area] : m_view.Geometry().cells) {
        if (!area.contains(event->pos()))
            continue;
        auto* menu = new QMenu(&m_view);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        FillCellMenu(*menu, slot);
        menu->popup(event->globalPosition().toPoint());
    }
}

void LayoutDesigner::FillCellMenu(QMenu& menu, int slot)
{
    CComView2* view = &m_view;
    QMenu* units = menu.addMenu("选择单元");
    for (const auto& [type, unitClass] : g_unitTypes)
        if (!unitClass.caption.isEmpty())
            units->addAction(unitClass.caption, view, [view, slot, type = type] { view->SetCellUnit(slot, type); });

    const int cellCount = int(m_view.Geometry().cells.size());
    for (const auto& [text, orientation] : {std::pair("左右拆分", Qt::Horizontal), std::pair("上下拆分", Qt::Vertical)})
        menu.addAction(text, view, [view, slot, how = orientation] { view->SplitCell(slot, how); })
            ->setEnabled(cellCount < LayoutTree::kMaxCells);
    menu.addAction("删除单元", view, [view, slot] { view->RemoveCell(slot); })->setEnabled(cellCount > 1);
    FillMenu(menu, {kMenuSeparator, CMD_SAVE_LAYOUT, CMD_DESIGN_LAYOUT}, view);
}
