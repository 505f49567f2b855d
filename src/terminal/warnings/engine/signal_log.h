// Today's signals, as the engine records them and as the list windows and units show them.
#pragma once

#include "terminal/core/securities/records.h"
#include "terminal/core/settings/warning_settings.h"
#include "terminal/core/watch/server_warnings.h"
#include "terminal/core/watch/warn_scan.h"
#include "terminal/quote_session/protocol/text_answers.h"

#include <QDateTime>
#include <QObject>

#include <deque>

enum SignalType : int {
    kBigBid,
    kBigAsk,
    kVolumeRatioBreak,
    kRiseBreak,
    kFallBreak,
    kBigVolume,
    kBigAmount,
    kSuddenRise,
    kSuddenFall,
    kLowOpenLongRise,
    kHighOpenLongFall,
    kNewHigh,
    kNewLow,
    kUpperBreak,
    kLowerBreak,
    kUpperLimit,
    kLowerLimit,
    kUpperLimitOpened,
    kLowerLimitOpened,
    kUpperToLowerLimit,
    kLowerToUpperLimit,
    kRepeatedBigVolume,
    kPastUpperBreak, // the price has fallen back, so the next crossing is a new hit
    kPastLowerBreak,
    kFirstFormulaSignal = 100, // + the index of the condition formula
};

struct warn_hit {
    QDateTime time;
    SecurityId security;
    float price = 0;
    uint32_t volume = 0;
    int direction = 0; // 0 up, 1 down, else level
    int type = kBigBid;
    TradeHint hint = TradeHint::None;
};

enum class WarningKind { Radar, Condition, Server, ServerOwnStocks };

// Each list has its oldest signal first.
class SignalLog : public QObject {
    Q_OBJECT
public:
    static constexpr size_t kMaxRadarHits = 1000;    // the oldest gives way
    static constexpr size_t kMaxConditionHits = 999; // further ones are not recorded

    std::deque<warn_hit> radarHits;
    std::deque<warn_hit> conditionHits;
    std::vector<remote_warn_record> serverSignals;

    void Clear();

signals:
    // Signals came or went, or something that decides how they show has changed.
    void Changed();
    // New ones that the user should hear of.
    void Alert(WarningKind kind);
};

extern SignalLog g_signalLog;

// Null for a number that the server's table lacks.
const srv_warn_condition* FindServerWarnCondition(int number);
// Empty for a number that is no position in the period list.
QString PeriodName(int slot);

// One line of a list.
struct SignalRow {
    QDateTime time;
    StockIndex stock = kNoStock;
    QString text;
    SignalTone tone = SignalTone::Neutral;
    float price = 0;
    uint32_t volume = 0;
    TradeHint hint = TradeHint::None;
    int periodSlot = -1;
    const srv_warn_condition* condition = nullptr;
};

// Oldest first, without unknown securities and without the signals that the user has switched off.
std::vector<SignalRow> SignalRows(WarningKind kind);
std::vector<SignalRow> ServerSignalRows(std::span<const remote_warn_record> records);
