// The one registry of commands. Menus, toolbars, trees, keys and the keyboard spirit are all views of it.
//
// A command says what it is called. What it does is either its own action, or the action that the unit or view in
// front has bound to its id; when nobody offers one, the command is greyed.
#pragma once

#include "terminal/core/input/function_shortcuts.h"
#include "terminal/workspace/command_ids.h"

#include <QKeySequence>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QMenu;

struct CommandAction {
    std::function<void()> run;
    std::function<bool()> enabled; // none: always
    std::function<bool()> checked; // none: it has no check mark
};

// Turns a setting over and then calls `apply`; checked while the setting is on.
inline CommandAction SwitchAction(bool& setting, std::function<void()> apply)
{
    const auto turnOver = [&setting, apply = std::move(apply)] {
        setting = !setting;
        apply();
    };
    return {.run = turnOver, .checked = [&setting] { return setting; }};
}

// A unit, view or window that carries out commands while it is in front.
class CommandTarget {
public:
    // Asks the inner targets first. Null when nobody has bound the id.
    const CommandAction* FindAction(int id) const;

protected:
    ~CommandTarget() = default;

    void Bind(int id, CommandAction action) { m_actions[id] = std::move(action); }
    // Binds `count` ids from `first`; the functions get the position among them.
    void BindRange(int first, int count, const std::function<void(int)>& run,
                   const std::function<bool(int)>& checked = {});
    // A view's units, the active one first.
    virtual std::vector<const CommandTarget*> InnerTargets() const { return {}; }

private:
    std::map<int, CommandAction> m_actions;
};

// What a row of the shortcut table runs. Each group numbers its functions apart from the others.
struct FunctionCode {
    FunctionGroup group;
    int code;

    auto operator<=>(const FunctionCode&) const = default;
};

struct Command {
    int id = 0;
    QString text;
    QKeySequence key; // works throughout the main frame
    QString keyHint;  // instead of `key`, for one that the window in front takes itself, such as "Tab"
    QString icon;     // a name in :/terminal/icons/, without ".svg"
    std::vector<FunctionCode> functions;
    CommandAction action;
    // Makes the command a submenu, filled each time it opens: for sectors, layouts and other lists that change.
    std::function<void(QMenu&)> fillMenu;
};

class CommandRegistry {
public:
    void Add(Command command);
    // For codes that are no command's. The handlers of a group are asked in turn until one returns true.
    void AddFunctions(FunctionGroup group, std::function<bool(int code)> handler);
    void Clear() { *this = {}; }

    const Command* Find(int id) const;
    const Command* Find(FunctionCode function) const;
    const std::map<int, Command>& All() const { return m_commands; }

    // `target` is the window that is asked before the command's own action: the active view unless given.
    bool IsEnabled(int id, const CommandTarget* target = nullptr) const;
    bool IsCheckable(int id, const CommandTarget* target = nullptr) const;
    bool IsChecked(int id, const CommandTarget* target = nullptr) const;
    // False when the command is unknown or greyed.
    bool Run(int id, const CommandTarget* target = nullptr) const;
    // From the event loop: for a unit or a dialog that the command may destroy.
    void Post(int id) const;
    // Runs the first enabled command that has the key.
    bool RunKey(const QKeySequence& key, const CommandTarget* target = nullptr) const;
    // False when no feature supplies the function. One that is greyed at present counts as supplied.
    bool RunFunction(FunctionCode function) const;

private:
    const CommandAction* Resolve(int id, const CommandTarget* target) const;

    std::map<int, Command> m_commands;
    std::multimap<FunctionGroup, std::function<bool(int)>> m_functionHandlers;
};

extern CommandRegistry g_commands;
