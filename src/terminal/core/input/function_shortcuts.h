// What can be typed to run a function of the terminal.
#pragma once

#include <QString>

#include <vector>

// Who carries the command out.
enum class FunctionGroup { Frame, QuoteList, Analysis, CompanyInfo, News, Report, StarChart };

struct function_shortcut {
    QString key;
    FunctionGroup kind;
    int command;  // a function code of its kind
    QString text; // for the keyboard spirit: the key, then what it does

    // The position among the often-used indicators that it shows; -1 for any other function.
    int OftenUsedSlot() const;
};

const std::vector<function_shortcut>& FunctionShortcuts();
// Names ".301" and the following after the often-used indicators. At start-up, and after those have changed.
void FillIndicatorShortcuts();
