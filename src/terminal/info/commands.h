// The information views' kinds and commands.
#pragma once

#include <QString>

class CommandRegistry;

void RegisterInfoCommands(CommandRegistry& commands);

// Opens the company-information view on the stock in front, with a text source or the finance page.
void ShowCompanyInfo(int type);

// Opens the news view at function code 701 + n: category n, or after the last the information harbour.
void ShowNewsFunction(int code);

// Opens the web view on the address, in which the placeholders of the stock in front are filled in.
void ShowWebInfo(const QString& address);
// Opens the web view on the address as it is, such as a page that a module or the trading library hands over.
void ShowWebPage(const QString& address);

// Opens the fundamental analysis on the stock in front.
void ShowFundamentals();

// Opens the big-font menu at its first page.
void ShowBigMenu();
