// A seeded random walk over a program's windows: keys, clicks, resizes and the program's own commands, with every
// prompt answered by the same seed. What it accepted is kept, so that a test can compare it with what a server got.
#pragma once

#include "platform/prompts.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <random>
#include <vector>

class RandomWalk : public QObject {
public:
    // A step that returns to the event loop after more events than this has hung.
    static constexpr int kEventsPerStep = 50'000;
    // Events stand in for time: deadlines and time-outs come as a user waits, never by the machine's speed.
    static constexpr int kEventsPerSecond = 100;
    static constexpr std::chrono::milliseconds kTimePerTurn{50};

    struct accepted_prompt {
        QString title;
        QString text;
        Button button;
    };

    // `main` is resized; keys and clicks go to whatever window is in front.
    RandomWalk(uint32_t seed, QWidget& main);
    ~RandomWalk() override;
    Q_DISABLE_COPY_MOVE(RandomWalk)

    std::mt19937& Random() { return m_random; }
    // True with that chance, by the seed.
    bool Chance(double probability) { return std::bernoulli_distribution(probability)(m_random); }
    int Pick(int count) { return std::uniform_int_distribution(0, count - 1)(m_random); }

    // Keys to press besides those of the focused widget, with their modifiers.
    void AddKeys(const std::vector<QKeySequence>& keys);
    // Where a part of the program keeps the machine's time, as the real qx.so does in the terminal, a step may wait
    // that long for one of its time-outs: it has hung only once it has also run so long.
    void AllowRealTimeWaits(std::chrono::milliseconds longest) { m_realTimeWaits = longest; }
    // A step of the program's own, picked as often as a key, a click or a resize together.
    void SetCommandStep(std::function<void()> step) { m_command = std::move(step); }
    // Runs before each step, for the servers' misbehaviour.
    void SetWeather(std::function<void()> weather) { m_weather = std::move(weather); }
    // How the walk answers a prompt before the seed does; nullopt leaves it to the seed.
    void SetPromptRule(std::function<std::optional<Button>(const Prompt&)> rule) { m_rule = std::move(rule); }

    // Turns of the event loop after each step; the servers share the thread, so this lets them answer.
    static constexpr int kSettleTurns = 20;
    // Runs the event loop until the condition holds or that many turns have passed.
    void Settle(const std::function<bool()>& done, int turns);

    // What else a yes confirms, read as it is given: the rows of a list that a page sends with one question.
    void SetConfirmedAlso(std::function<std::vector<accepted_prompt>(const QString& question)> reader)
    {
        m_confirmedAlso = std::move(reader);
    }

    // With KQV_WALK_TRACE set, prints what a step does, for following a seed.
    static bool Tracing();
    static void Trace(const QString& step);

    // How the walk deals with a dialog before the seed does; true when the rule dealt with it.
    void SetDialogRule(std::function<bool(QWidget&)> rule) { m_dialogRule = std::move(rule); }

    // Runs that many steps, each followed by a settling of the events. Fails the test at a step that hangs.
    void Run(int steps);

    const std::vector<accepted_prompt>& Accepted() const { return m_accepted; }
    int Steps() const { return m_steps; }
    int Prompts() const { return m_prompts; }
    int Dialogs() const { return m_dialogs; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void Step();
    void PressKey();
    void ClickSomewhere();
    void Resize();
    void AnswerDialog();
    Button Reply(const Prompt& prompt);
    void Accept(const QString& title, const QString& text, Button button);

    std::mt19937 m_random;
    QPointer<QWidget> m_main;
    std::vector<QKeySequence> m_keys;
    std::function<void()> m_command;
    std::function<void()> m_weather;
    std::function<std::optional<Button>(const Prompt&)> m_rule;
    std::function<bool(QWidget&)> m_dialogRule;
    std::function<std::vector<accepted_prompt>(const QString&)> m_confirmedAlso;
    std::vector<accepted_prompt> m_accepted;
    QTimer m_dialogTimer;
    QElapsedTimer m_stepTime;
    std::chrono::milliseconds m_realTimeWaits{0};
    int m_events = 0;
    int m_steps = 0;
    int m_prompts = 0;
    int m_dialogs = 0;
    bool m_inStep = false;
    bool m_answering = false;
};
