#include "terminal/workspace/commands.h"

#include "terminal/workspace/view_registry.h"

#include <QCoreApplication>
#include <QTimer>

CommandRegistry g_commands;

const CommandAction* CommandTarget::FindAction(int id) const
{
    for (const CommandTarget* inner : InnerTargets())
        if (const CommandAction* action = inner->FindAction(id))
            return action;
    const auto own = m_actions.find(id);
    return own == m_actions.end() ? nullptr : &own->second;
}

void CommandTarget::BindRange(int first, int count, const std::function<void(int)>& run,
                              const std::function<bool(int)>& checked)
{
    for (int i = 0; i < count; ++i) {
        CommandAction action{std::bind_front(run, i)};
        if (checked)
            action.checked = std::bind_front(checked, i);
        Bind(first + i, std::move(action));
    }
}

void CommandRegistry::Add(Command command)
{
    const int id = command.id;
    if (!m_commands.emplace(id, std::move(command)).second)
        qFatal("Command %d is registered twice", id);
}

void CommandRegistry::AddFunctions(FunctionGroup group, std::function<bool(int)> handler)
{
    m_functionHandlers.emplace(group, std::move(handler));
}

const Command* CommandRegistry::Find(int id) const
{
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : &found->second;
}

const Command* CommandRegistry::Find(FunctionCode function) const
{
    for (const auto& [id, command] : m_commands)
        if (std::ranges::find(command.functions, function) != command.functions.end())
            return &command;
    return nullptr;
}

const CommandAction* CommandRegistry::Resolve(int id, const CommandTarget* target) const
{
    if (!target)
        target = g_viewRegistry.ActiveView();
    if (const CommandAction* bound = target ? target->FindAction(id) : nullptr)
        return bound;
    const Command* command = Find(id);
    return command && (command->action.run || command->fillMenu) ? &command->action : nullptr;
}

bool CommandRegistry::IsEnabled(int id, const CommandTarget* target) const
{
    const CommandAction* action = Resolve(id, target);
    return action && (!action->enabled || action->enabled());
}

bool CommandRegistry::IsCheckable(int id, const CommandTarget* target) const
{
    const CommandAction* action = Resolve(id, target);
    return action && action->checked;
}

bool CommandRegistry::IsChecked(int id, const CommandTarget* target) const
{
    return IsCheckable(id, target) && Resolve(id, target)->checked();
}

bool CommandRegistry::Run(int id, const CommandTarget* target) const
{
    // A copy, since the action may destroy the unit that holds it.
    const auto run = IsEnabled(id, target) ? Resolve(id, target)->run : nullptr;
    if (run)
        run();
    return bool(run);
}

void CommandRegistry::Post(int id) const
{
    QTimer::singleShot(0, qApp, [this, id] { Run(id); });
}

bool CommandRegistry::RunKey(const QKeySequence& key, const CommandTarget* target) const
{
    for (const auto& [id, command] : m_commands)
        if (!key.isEmpty() && command.key == key && Run(id, target))
            return true;
    return false;
}

bool CommandRegistry::RunFunction(FunctionCode function) const
{
    bool supplied = false;
    for (const auto& [id, command] : m_commands) {
        if (std::ranges::find(command.functions, function) == command.functions.end())
            continue;
        if (Run(id))
            return true;
        supplied = true;
    }
    const auto [first, last] = m_functionHandlers.equal_range(function.group);
    return std::any_of(first, last, [&](const auto& handler) { return handler.second(function.code); }) || supplied;
}
