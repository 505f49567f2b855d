#include "terminal/controls/lists/drag_list.h"

#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/workspace/terminal_view.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

namespace {

// Clear of the pointer, so that the window under that can be found.
constexpr QPoint kImageOffset(12, 12);

} // namespace

RowDragger::RowDragger(QAbstractItemView* view, DropMode mode) : QObject(view), m_view(view), m_mode(mode)
{
    view->viewport()->installEventFilter(this);
}

bool RowDragger::eventFilter(QObject*, QEvent* event)
{
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::Hide)
        EndDrag();
    if (!mouse)
        return false;

    const QPoint global = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        EndDrag();
        if (mouse->button() == Qt::LeftButton)
            m_row = m_view->indexAt(mouse->pos()).siblingAtColumn(0);
        m_pressPoint = global;
    } else if (event->type() == QEvent::MouseMove && mouse->buttons() & Qt::LeftButton &&
               m_row.data(kRowDataRole).isValid()) {
        if (m_image || (global - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
            Follow(global);
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const QVariant dragged = m_image ? m_row.data(kRowDataRole) : QVariant();
        EndDrag();
        if (dragged.isValid())
            Drop(dragged.toInt(), global);
    }
    return false;
}

QWidget* RowDragger::TargetAt(QPoint global) const
{
    for (QWidget* widget = QApplication::widgetAt(global); widget && widget != m_view;
         widget = widget->parentWidget()) {
        const auto* view = qobject_cast<CTerminalView*>(widget);
        if ((view && view->TypeName() == kComView) || (m_mode == DropMode::Stock && qobject_cast<QTextEdit*>(widget)))
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

void RowDragger::Follow(QPoint global)
{
    if (!m_image) {
        m_image = new QLabel(m_view, Qt::ToolTip | Qt::WindowTransparentForInput);
        m_image->setPixmap(m_view->viewport()->grab(m_view->visualRect(m_row)));
        m_image->setWindowOpacity(0.8);
    }
    m_image->move(global + kImageOffset);
    m_image->show();
    m_view->viewport()->setCursor(TargetAt(global) ? Qt::DragCopyCursor : Qt::ForbiddenCursor);
}

void RowDragger::EndDrag()
{
    if (m_image)
        m_view->viewport()->unsetCursor();
    delete m_image;
    m_row = QModelIndex();
}

void RowDragger::Drop(int data, QPoint global) const
{
    QWidget* target = TargetAt(global);
    if (!target)
        return;
    if (m_mode == DropMode::Formula) {
        g_dropPoint = target->mapFromGlobal(global);
        SendMsg(target, UM_STOCK_DROPPED, data >> 16, data & 0xFFFF);
        return;
    }

    const stock_code_record* record = g_stockTable->GetRecord(data);
    if (!record)
        return;
    if (auto* view = qobject_cast<CTerminalView*>(target)) {
        g_currentCode = record->code.Text();
        g_currentMarket = record->market;
        view->ShowStock(data);
    } else {
        g_infoStockCode = record->code.Text();
        g_infoStockMarket = record->market;
        SendMsg(target->parentWidget(), UM_SHOW_STOCK);
    }
}

CDragListCtrl::CDragListCtrl(QWidget* parent) : QTreeWidget(parent), m_dragger(new RowDragger(this))
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
}

QTreeWidgetItem* CDragListCtrl::AddRow(const QStringList& texts, int data)
{
    auto* row = new QTreeWidgetItem(this, texts);
    row->setData(0, kRowDataRole, data);
    return row;
}
