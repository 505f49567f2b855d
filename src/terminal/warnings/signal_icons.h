// The icons of the warning lists.
#pragma once

#include "terminal/warnings/engine/signal_log.h"

#include <QIcon>

QIcon SignalIcon(const char* name);
QIcon ToneIcon(SignalTone tone);
QIcon HintIcon(TradeHint hint);
