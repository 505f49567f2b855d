// Menus as lists of command ids. An id that nobody registered is left out, and so is a submenu that ends up empty.
//
//     const MenuItems kChartMenu = {CMD_SHOW_KLINE, kMenuSeparator, {"分析周期", {MenuRange(CMD_PERIOD_FIRST, 12)}}};
#pragma once

#include "terminal/workspace/commands.h"

#include <QIcon>
#include <QPoint>

class QWidget;

struct MenuItem;
using MenuItems = std::vector<MenuItem>;

constexpr int kMenuSeparator = 0;

struct MenuItem {
    MenuItem(int commandId) : id(commandId) {}
    // The command under another text, as some pop-up menus have it.
    MenuItem(int commandId, const char* shownText) : id(commandId), text(shownText) {}
    // A submenu; without a title, its items stand in the menu itself.
    MenuItem(const char* submenuTitle, MenuItems submenuItems) : title(submenuTitle), items(std::move(submenuItems)) {}

    int id = kMenuSeparator;
    QString title;
    MenuItems items;
    QString text; // in place of the command's
};

MenuItem MenuRange(int firstId, int count);

// Appends the items in their present state, so fill a menu just before it opens. Each action's data is its id.
// `target` is as for CommandRegistry::Run.
void FillMenu(QMenu& menu, const MenuItems& items, QWidget* target = nullptr);
// Returns at once. The chosen command runs after the menu has closed.
QMenu* ShowContextMenu(const MenuItems& items, QPoint globalPosition, QWidget* parent, QWidget* target = nullptr);

QIcon CommandIcon(const Command& command);
// As shown beside the command's text; empty without a key.
QString CommandKeyText(const Command& command);
