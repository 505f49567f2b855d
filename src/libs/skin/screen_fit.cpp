#include "libs/skin/screen_fit.h"

#include "libs/skin/skin_scroll_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

constexpr Qt::WindowStates kPlacedElsewhere = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

// Menus, tool tips and the like place themselves; only these are windows that a user moves about.
bool IsPlacedWindow(const QWidget& widget)
{
    if (!widget.isWindow() || widget.testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    if (widget.windowState() & kPlacedElsewhere)
        return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool: return true;
    default: return false;
    }
}

ScreenFit::FrameSource& TakenFrameSource()
{
    static ScreenFit::FrameSource source;
    return source;
}

// What the window system has told of the window's frame: nothing before it has framed the window.
QMargins FrameMarginsOf(const QWidget* window)
{
    if (!window || !window->windowHandle())
        return {};
    const ScreenFit::FrameSource& source = TakenFrameSource();
    return source ? source(*window) : window->windowHandle()->frameMargins();
}

// The window manager's frame. Before a window is first shown the frame is not known yet: that of its owner, or of any
// other window that has one, stands for it.
QMargins FrameOf(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (const QMargins own = FrameMarginsOf(&window); !own.isNull())
        return own;
    if (const QWidget* owner = window.parentWidget(); owner && !FrameMarginsOf(owner->window()).isNull())
        return FrameMarginsOf(owner->window());
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other->isVisible() && other != &window)
            if (const QMargins margins = FrameMarginsOf(other); !margins.isNull())
                return margins;
    return {};
}

// Whether the window system has told the window's frame, or the window has none.
bool IsFramed(const QWidget& window)
{
    return (window.windowFlags() & Qt::FramelessWindowHint) || !FrameMarginsOf(&window).isNull();
}

// Moves the window as little as it takes for its frame, which stands at `outer` and has these margins, to lie on the
// area: the caption above all, where the window is taller than the area.
void MoveOnto(QWidget& window, const QRect& room, const QMargins& frame, QPoint outer)
{
    const QSize size = window.size().grownBy(frame);
    const QPoint at(std::clamp(outer.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())),
                    std::clamp(outer.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    if (at == outer)
        return;
    // move() places the frame where Qt knows its size, and the content where it does not yet.
    const QPoint known = window.geometry().topLeft() - window.frameGeometry().topLeft();
    window.move(at + QPoint(frame.left(), frame.top()) - known);
}

// A dialog's buttons: a button box, or a row of nothing but buttons and room between them.
bool IsButtonRow(QLayoutItem& item)
{
    if (item.widget())
        return qobject_cast<QDialogButtonBox*>(item.widget());
    QLayout* row = item.layout();
    if (!row)
        return false;
    bool anyButton = false;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* part = row->itemAt(i);
        if (part->spacerItem())
            continue;
        if (!qobject_cast<QAbstractButton*>(part->widget()))
            return false;
        anyButton = true;
    }
    return anyButton;
}

// An item taken out of a layout leaves its sub-layout without a parent.
void Adopt(QLayout& layout, QLayoutItem* item)
{
    if (QLayout* inner = item->layout())
        inner->setParent(&layout);
}

// A new layout of the same kind holding the items of `layout`, each where it was; null for a kind of layout that
// this does not know.
QLayout* MoveItems(QLayout& layout)
{
    QLayout* moved = nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(&layout)) {
        auto* copy = new QBoxLayout(box->direction());
        copy->setSpacing(box->spacing());
        while (box->count() > 0) {
            const int stretch = box->stretch(0);
            QLayoutItem* item = box->takeAt(0);
            copy->addItem(item);
            copy->setStretch(copy->count() - 1, stretch);
            Adopt(*copy, item);
        }
        moved = copy;
    } else if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        auto* copy = new QGridLayout;
        copy->setHorizontalSpacing(grid->horizontalSpacing());
        copy->setVerticalSpacing(grid->verticalSpacing());
        for (int row = 0; row < grid->rowCount(); ++row) {
            copy->setRowStretch(row, grid->rowStretch(row));
            copy->setRowMinimumHeight(row, grid->rowMinimumHeight(row));
        }
        for (int column = 0; column < grid->columnCount(); ++column) {
            copy->setColumnStretch(column, grid->columnStretch(column));
            copy->setColumnMinimumWidth(column, grid->columnMinimumWidth(column));
        }
        while (grid->count() > 0) {
            int row = 0, column = 0, rows = 1, columns = 1;
            grid->getItemPosition(0, &row, &column, &rows, &columns);
            QLayoutItem* item = grid->takeAt(0);
            copy->addItem(item, row, column, rows, columns, item->alignment());
            Adopt(*copy, item);
        }
        moved = copy;
    } else if (auto* form = qobject_cast<QFormLayout*>(&layout)) {
        auto* copy = new QFormLayout;
        copy->setHorizontalSpacing(form->horizontalSpacing());
        copy->setVerticalSpacing(form->verticalSpacing());
        copy->setLabelAlignment(form->labelAlignment());
        copy->setFormAlignment(form->formAlignment());
        copy->setFieldGrowthPolicy(form->fieldGrowthPolicy());
        copy->setRowWrapPolicy(form->rowWrapPolicy());
        while (form->count() > 0) {
            int row = 0;
            QFormLayout::ItemRole role = QFormLayout::FieldRole;
            form->getItemPosition(0, &row, &role);
            QLayoutItem* item = form->takeAt(0);
            copy->setItem(row, role, item);
            Adopt(*copy, item);
        }
        moved = copy;
    }
    if (moved)
        moved->setContentsMargins(layout.contentsMargins());
    return moved;
}

// The window's content goes into a scroll area that fills it; the buttons at its foot stay below the area, in sight.
// False when the window has no layout of a known kind.
bool ScrollContent(QWidget& window)
{
    QLayout* old = window.layout();
    if (!old || window.property("screenFitScrolls").toBool())
        return false;
    std::vector<QLayoutItem*> foot;
    if (auto* box = qobject_cast<QBoxLayout*>(old); box && box->direction() == QBoxLayout::TopToBottom)
        while (box->count() > 1 && IsButtonRow(*box->itemAt(box->count() - 1)))
            foot.insert(foot.begin(), box->takeAt(box->count() - 1));
    const QMargins margins = old->contentsMargins();
    const int spacing = std::max(old->spacing(), 0);
    const bool boundedAbove = old->sizeConstraint() == QLayout::SetFixedSize ||
                              old->sizeConstraint() == QLayout::SetMaximumSize ||
                              old->sizeConstraint() == QLayout::SetMinAndMaxSize;
    QLayout* moved = MoveItems(*old);
    if (!moved)
        return false;
    const QPointer<QWidget> focus = window.focusWidget();
    delete old; // its widgets stay, in `moved`

    auto* content = new QWidget;
    content->setLayout(moved);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("screenFitScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    SetSkinScrollBars(*scroll, ScrollBarColors::FromSkin("Tree_MyScrollBar"));
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(scroll, 1);
    if (!foot.empty()) {
        auto* buttons = new QVBoxLayout;
        buttons->setContentsMargins(margins.left(), spacing, margins.right(), margins.bottom());
        for (QLayoutItem* item : foot) {
            buttons->addItem(item);
            Adopt(*buttons, item);
        }
        column->addLayout(buttons);
    }
    window.setProperty("screenFitScrolls", true);
    // What the old layout made of the window's least and largest size goes with it; the new one sets its own.
    window.setMinimumSize(0, 0);
    if (boundedAbove)
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    column->activate();
    scroll->show();
    if (focus)
        focus->setFocus();
    return true;
}

constexpr int kTightMargin = 3;

// The margins of the window's layout shrink to a few pixels.
void TightenMargins(QLayout& layout)
{
    const QMargins usual = layout.contentsMargins();
    const auto tight = [](int margin) { return std::min(margin, kTightMargin); };
    layout.setContentsMargins(tight(usual.left()), tight(usual.top()), tight(usual.right()), tight(usual.bottom()));
    layout.activate();
}

} // namespace

void ScreenFit::Fit(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = FrameOf(window);
    const QSize most = room.size().shrunkBy(frame);
    if (most.isEmpty())
        return;
    const auto fits = [&] { return window.width() <= most.width() && window.height() <= most.height(); };
    if (!fits()) {
        window.resize(window.size().boundedTo(most));
        // A layout whose least size is larger keeps the window so: the room around the content gives way first,
        // then the content scrolls, with room for the scroll bars where the screen has it.
        if (QLayout* layout = window.layout(); layout && !fits()) {
            const QMargins usual = layout->contentsMargins();
            TightenMargins(*layout);
            window.resize(window.size().boundedTo(most));
            if (const QSize least = window.size(); !fits() && ScrollContent(window)) {
                const auto* scroll = window.findChild<QScrollArea*>("screenFitScroll");
                const QSize bars(scroll->verticalScrollBar()->sizeHint().width(),
                                 scroll->horizontalScrollBar()->sizeHint().height());
                // The content as small as it goes, beside the bars: the window before may have been narrower. At a
                // scale such as 1.5 the window's size in device pixels can lose a pixel when it is taken back.
                const qreal ratio = window.devicePixelRatioF();
                const int rounding = ratio == std::floor(ratio) ? 0 : 1;
                const QSize content = scroll->widget()->minimumSizeHint() + bars + QSize(rounding, rounding);
                window.resize((least + bars).expandedTo(content).boundedTo(most));
            } else if (!fits()) {
                layout->setContentsMargins(usual);
            }
        }
    }
    // A window that the program placed keeps its place, moved only as far as it takes to be on the area; a dialog is
    // centred on its owner within the area, and the window manager places the rest.
    if (window.testAttribute(Qt::WA_Moved))
        MoveOnto(window, room, frame, window.pos());
}

void ScreenFit::TakeFramesFrom(FrameSource source)
{
    TakenFrameSource() = std::move(source);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (!event->spontaneous() && watched->isWidgetType())
            if (auto* window = static_cast<QWidget*>(watched); IsPlacedWindow(*window)) {
                Fit(*window);
                if (!IsFramed(*window))
                    m_unframed.emplace_back(window);
            }
        break;
    case QEvent::Expose:
    case QEvent::Move:
        if (!m_unframed.empty())
            CheckFramed(watched);
        break;
    case QEvent::Hide:
        std::erase_if(m_unframed, [watched](const QPointer<QWidget>& window) { return !window || window == watched; });
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

// The window system tells the frame only once it has framed the window, after the window was placed by an estimate
// of it, or by none: a place saved at another scale, where the caption had another height, or on a larger screen.
void ScreenFit::CheckFramed(QObject* watched)
{
    for (auto it = m_unframed.begin(); it != m_unframed.end(); ++it) {
        QWidget* window = *it;
        if (!window || (window != watched && window->windowHandle() != watched))
            continue;
        if (!IsFramed(*window))
            return;
        m_unframed.erase(it);
        if (const QScreen* screen = window->screen(); screen && !(window->windowState() & kPlacedElsewhere)) {
            const QMargins frame = FrameMarginsOf(window);
            MoveOnto(*window, screen->availableGeometry(), frame,
                     window->geometry().topLeft() - QPoint(frame.left(), frame.top()));
        }
        return;
    }
}
