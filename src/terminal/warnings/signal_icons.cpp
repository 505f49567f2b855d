#include "terminal/warnings/signal_icons.h"

QIcon SignalIcon(const char* name)
{
    return QIcon(QString(":/terminal/signals/%1.svg").arg(name));
}

QIcon ToneIcon(SignalTone tone)
{
    return SignalIcon(tone == SignalTone::Rising ? "rising" : tone == SignalTone::Falling ? "falling" : "neutral");
}

QIcon HintIcon(TradeHint hint)
{
    return SignalIcon(hint == TradeHint::Buy ? "buy" : hint == TradeHint::Sell ? "sell" : "hit");
}
