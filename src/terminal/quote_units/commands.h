// The commands and unit types of the intraday chart, the panels, the lists and the rankings.
#pragma once

#include "terminal/quote_units/intraday/intraday_commands.h"

void RegisterQuoteUnitCommands(CommandRegistry& commands);
