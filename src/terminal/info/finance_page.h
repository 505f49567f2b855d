// The finance page of the company-information view: a text built here from a security's base information, capital
// changes and former names, without asking a server.
#pragma once

#include <QString>

#include <optional>

// Nothing when the security is not in the table.
std::optional<QString> BuildFinancePage(const QString& code, int market);

// The name of a region (1 to 32) or an industry (1 to 52) as the page gives it.
QString RegionText(int region);
QString IndustryText(int industry);
