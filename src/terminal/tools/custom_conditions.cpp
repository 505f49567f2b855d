#include "terminal/tools/custom_conditions.h"

std::optional<SchemeFile<custom_condition>> ParseCustomFile(QByteArrayView bytes)
{
    return ParseSchemeFile<custom_condition>(bytes, kMaxCustomConditions, [](const custom_condition& condition) {
        return FindQuantity(condition.quantity) && condition.comparison >= kGreater && condition.comparison <= kLess;
    });
}
