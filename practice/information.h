// The news and diary entries of the simulated market, as the terminal's information client reads them.
#pragma once

#include "practice/market/market.h"

namespace practice {

// Replaces the files in the installation's information folder.
[[nodiscard]] bool WriteInformation(const Market& market, const QString& homeDirectory);

} // namespace practice
