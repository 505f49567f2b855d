// The customers that the practice centre starts with.
#pragma once

#include "practice/centre/books/customer.h"
#include "practice/centre/books/exchanges.h"

namespace practice::centre {

// The first has one fund account, the second has two. Their passwords are those of the default practice.cfg.
std::vector<Customer> MakePracticeCustomers(const Exchanges& exchanges);

// Gives the customer that many filled orders on the weekdays of the last four weeks, in place of the earlier ones.
// They leave money and positions as they are.
void MakeHistory(Customer& customer, const Exchanges& exchanges, int orderCount);

} // namespace practice::centre
