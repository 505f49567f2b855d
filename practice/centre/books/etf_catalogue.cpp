#include "practice/centre/books/etf_catalogue.h"

#include <algorithm>

namespace practice::centre {

const std::vector<EtfDefinition>& EtfCatalogue()
{
    // 600003 is suspended, so it can only be paid in cash.
    static const std::vector<EtfDefinition> catalogue = {
        {"510050",
         "50ETF",
         Board::ShanghaiA,
         10'000,
         1'234'560,
         {{"600000", 300, Substitution::Allowed},
          {"600019", 500, Substitution::Allowed},
          {"600028", 400, Substitution::None},
          {"600036", 100, Substitution::Allowed},
          {"600003", 200, Substitution::CashOnly}}},
        {"510180",
         "180ETF",
         Board::ShanghaiA,
         20'000,
         2'468'000,
         {{"600036", 200, Substitution::Allowed}, {"600000", 500, Substitution::Allowed}}},
    };
    return catalogue;
}

const EtfDefinition* FindEtf(const QString& code)
{
    const auto found =
        std::ranges::find(EtfCatalogue(), code, [](const EtfDefinition& etf) { return QString(etf.code); });
    return found == EtfCatalogue().end() ? nullptr : &*found;
}

} // namespace practice::centre
