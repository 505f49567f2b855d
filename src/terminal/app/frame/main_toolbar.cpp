#include "terminal/app/frame/main_toolbar.h"

#include "libs/skin/gdi_util.h"
#include "terminal/core/settings/user_settings.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

using namespace std::chrono_literals;

// By the setting ToolBarPos.
constexpr Qt::ToolBarArea kSides[] = {Qt::TopToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea,
                                      Qt::BottomToolBarArea};

} // namespace

CMainToolBar::CMainToolBar(QMainWindow& frame) : QToolBar("工具栏", &frame), m_frame(frame)
{
    setObjectName("toolBar");
    setIconSize({20, 20});
    setFloatable(false);
    connect(this, &QToolBar::topLevelChanged, this, [this](bool dragged) {
        const auto* side = std::ranges::find(kSides, m_frame.toolBarArea(this));
        if (!dragged && side != std::end(kSides))
            g_settings.toolBarPos = int(side - kSides);
    });
    m_updateTimer.callOnTimeout(this, [this] {
        UpdateVisibility();
        UpdateButtons();
    });
    m_updateTimer.start(250ms);
}

void CMainToolBar::ShowSet(ToolbarSet set)
{
    if (set != ToolbarSet::Unchanged && std::exchange(m_set, set) != set) {
        const QList<QAction*> old = actions();
        clear();
        for (QAction* action : old)
            action->deleteLater();
        AddItems(ToolbarItems(set));
    }
    UpdateButtons();
}

void CMainToolBar::AddItems(const MenuItems& items)
{
    for (const MenuItem& item : items) {
        if (!item.title.isEmpty())
            AddDropDown(item.title, [item](QMenu& menu) { FillMenu(menu, item.items); });
        else if (!item.items.empty())
            AddItems(item.items);
        else if (const Command* command = g_commands.Find(item.id))
            command->fillMenu ? AddDropDown(command->text, command->fillMenu) : AddCommand(*command);
        else if (item.id == kMenuSeparator && !actions().isEmpty() && !actions().back()->isSeparator())
            addSeparator();
    }
}

void CMainToolBar::AddCommand(const Command& command)
{
    QAction* button = addAction(CommandIcon(command), command.text);
    const QString key = CommandKeyText(command);
    button->setToolTip(key.isEmpty() ? command.text : command.text + " (" + key + ')');
    button->setData(command.id);
    connect(button, &QAction::triggered, this, [id = command.id] { g_commands.Post(id); });
}

void CMainToolBar::AddDropDown(const QString& title, const std::function<void(QMenu&)>& fill)
{
    QAction* button = addAction(title);
    connect(button, &QAction::triggered, this, [this, button, fill] {
        auto* menu = new QMenu(&m_frame);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fill(*menu);
        menu->popup(mapToGlobal(actionGeometry(button).bottomLeft()));
    });
    button->setIconText(title + "▾");
}

void CMainToolBar::UpdateButtons()
{
    for (QAction* button : actions()) {
        if (const int id = button->data().toInt()) {
            button->setEnabled(g_commands.IsEnabled(id));
            button->setCheckable(g_commands.IsCheckable(id));
            button->setChecked(g_commands.IsChecked(id));
        }
    }
}

void CMainToolBar::Arrange(bool wanted)
{
    m_wanted = wanted;
    const Qt::ToolBarArea side = g_settings.autoHideBar ? Qt::TopToolBarArea : kSides[g_settings.toolBarPos];
    if (m_frame.toolBarArea(this) != side)
        m_frame.addToolBar(side, this);
    setMovable(!g_settings.autoHideBar);
    UpdateVisibility();
}

void CMainToolBar::SetGlossy(bool glossy)
{
    m_glossy = glossy;
    update();
}

void CMainToolBar::paintEvent(QPaintEvent* event)
{
    if (!m_glossy)
        return QToolBar::paintEvent(event);
    QPainter painter(this);
    const Qt::Orientation across = orientation() == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
    CGdiUtil::GradientRect(painter, rect(), QColor(0xFCFDFF), QColor(0xC3D2E8), across);
}

void CMainToolBar::UpdateVisibility()
{
    const int reach = m_frame.menuBar()->height() + (isHidden() ? 0 : height());
    const bool pointerNear = QRect(0, 0, m_frame.width(), reach).contains(m_frame.mapFromGlobal(QCursor::pos()));
    const bool shown = m_wanted && (!g_settings.autoHideBar || pointerNear);
    if (shown == isHidden() && !(m_wanted && QApplication::activePopupWidget()))
        setVisible(shown);
}
