// What the share-reform window shows of a reform plan: the shares after it, the yields, the warrant terms and the
// plan's text.
#pragma once

#include "terminal/core/files/share_reform.h"
#include "terminal/info/info_list.h"

#include <QStringList>

// "全部" first, then the names of the states 0 to 6.
const QStringList& ShareReformStateNames();
// A state outside 0 to 6 is "其他".
QString ShareReformStateName(int state);

int GetTradableSharesAfter(const share_reform_record& plan);
int GetNonTradableSharesAfter(const share_reform_record& plan);

std::vector<info_list_column> ShareReformColumns();
// One row of the list; empty cells when the security is not in the table.
std::vector<info_list_cell> ShareReformRow(const share_reform_record& plan);
// With filter 0 every plan passes, else those of state filter - 1.
bool PassesShareReformFilter(const share_reform_record& plan, int filter);

// The warrant terms, then the plan's section of the descriptive text.
QString ShareReformDetails(const share_reform_record& plan, const QString& descriptions);
