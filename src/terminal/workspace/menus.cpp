#include "terminal/workspace/menus.h"

#include <QCoreApplication>
#include <QHash>
#include <QMenu>

namespace {

const CommandTarget* AsTarget(QWidget* widget)
{
    return dynamic_cast<const CommandTarget*>(widget);
}

void AddCommand(QMenu& menu, const Command& command, const QString& caption, QWidget* target)
{
    const QString& text = caption.isEmpty() ? command.text : caption;
    QAction* action = nullptr;
    if (command.fillMenu) {
        QMenu* submenu = menu.addMenu(text);
        command.fillMenu(*submenu);
        action = submenu->menuAction();
        action->setEnabled(!submenu->isEmpty() && g_commands.IsEnabled(command.id, AsTarget(target)));
    } else {
        const QString key = CommandKeyText(command);
        action = menu.addAction(key.isEmpty() ? text : text + u'\t' + key);
        action->setEnabled(g_commands.IsEnabled(command.id, AsTarget(target)));
        action->setCheckable(g_commands.IsCheckable(command.id, AsTarget(target)));
        action->setChecked(g_commands.IsChecked(command.id, AsTarget(target)));
        // Queued and owned by the target, not the menu: a command may close the window that the menu belongs to.
        QObject::connect(
            action, &QAction::triggered, target ? static_cast<QObject*>(target) : QCoreApplication::instance(),
            [id = command.id, target] { g_commands.Run(id, AsTarget(target)); }, Qt::QueuedConnection);
    }
    action->setData(command.id);
    if (!action->isCheckable())
        action->setIcon(CommandIcon(command));
}

void AddSubmenu(QMenu& menu, const MenuItem& item, QWidget* target)
{
    QMenu* submenu = menu.addMenu(item.title);
    FillMenu(*submenu, item.items, target);
    const QList<QAction*> actions = submenu->actions();
    if (std::ranges::all_of(actions, &QAction::isSeparator))
        delete submenu;
}

} // namespace

MenuItem MenuRange(int firstId, int count)
{
    MenuItems items;
    for (int id = firstId; id < firstId + count; ++id)
        items.emplace_back(id);
    return {"", std::move(items)};
}

void FillMenu(QMenu& menu, const MenuItems& items, QWidget* target)
{
    for (const MenuItem& item : items) {
        if (!item.title.isEmpty())
            AddSubmenu(menu, item, target);
        else if (!item.items.empty())
            FillMenu(menu, item.items, target);
        else if (item.id == kMenuSeparator)
            menu.addSeparator();
        else if (const Command* command = g_commands.Find(item.id))
            AddCommand(menu, *command, item.caption, target);
    }
}

QMenu* ShowContextMenu(const MenuItems& items, QPoint globalPosition, QWidget* parent, QWidget* target)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    FillMenu(*menu, items, target);
    menu->popup(globalPosition);
    return menu;
}

QIcon CommandIcon(const Command& command)
{
    if (command.icon.isEmpty())
        return {};
    // One icon a name, so that each is read and drawn once however often tool bars and menus are built anew. Icons
    // must go before the application's plugins do.
    static QHash<QString, QIcon> icons;
    if (icons.isEmpty())
        qAddPostRoutine([] { icons.clear(); });
    auto icon = icons.constFind(command.icon);
    if (icon == icons.cend())
        icon = icons.insert(command.icon, QIcon(":/terminal/icons/" + command.icon + ".svg"));
    return *icon;
}

QString CommandKeyText(const Command& command)
{
    return command.key.isEmpty() ? command.keyHint : command.key.toString(QKeySequence::PortableText);
}
