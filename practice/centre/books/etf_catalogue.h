// The ETFs that the practice centre creates and redeems: what a creation unit holds of each component, and the
// cash that goes with it.
#pragma once

#include "practice/centre/books/customer.h"

#include <vector>

namespace practice::centre {

enum class Substitution {
    None = 0,    // the shares themselves
    Allowed = 1, // cash may take their place
    CashOnly = 2,
};

struct EtfComponent {
    const char* code;
    int64_t perUnit; // shares in one creation unit
    Substitution substitution;
};

struct EtfDefinition {
    const char* code;
    const char* name;
    Board board;
    int64_t unit; // ETF shares in one creation unit
    Money cashPerUnit;
    std::vector<EtfComponent> components;
};

const std::vector<EtfDefinition>& EtfCatalogue();
// Null for a code that is not an ETF of the centre.
const EtfDefinition* FindEtf(const QString& code);

} // namespace practice::centre
