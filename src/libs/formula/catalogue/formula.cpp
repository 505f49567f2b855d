#include "libs/formula/catalogue/formula.h"

#include "platform/numbers.h"

namespace formula {

Input::Input(std::span<const calc_bar> bars, const ParamValues& params, float lotSize, ShareSource tradableShares)
    : m_bars(bars), m_params(params), m_lotSize(lotSize), m_tradableShares(std::move(tradableShares))
{}

// A filler counts as a bar that stood at the last close without a trade. Most securities have none, and their
// column is read in one plain pass.
Series Input::Column(auto field) const
{
    Series column(m_bars.size(), 0); // every bar is written
    float* out = column.Data();
    bool filled = false;
    for (size_t bar = 0; bar < m_bars.size(); ++bar) {
        filled |= IsFiller(m_bars[bar]);
        out[bar] = field(m_bars[bar]);
    }
    if (!filled)
        return column;
    const calc_bar* last = nullptr;
    for (size_t bar = 0; bar < m_bars.size(); ++bar) {
        if (!IsFiller(m_bars[bar])) {
            last = &m_bars[bar];
            out[bar] = field(*last);
        } else {
            out[bar] = last ? field(calc_bar{{}, last->close, last->close, last->close, last->close}) : kNone;
        }
    }
    return column;
}

Series Input::Open() const
{
    return Column([](const calc_bar& bar) { return bar.open; });
}

Series Input::High() const
{
    return Column([](const calc_bar& bar) { return bar.high; });
}

Series Input::Low() const
{
    return Column([](const calc_bar& bar) { return bar.low; });
}

Series Input::Close() const
{
    return Column([](const calc_bar& bar) { return bar.close; });
}

Series Input::Amount() const
{
    return Column([](const calc_bar& bar) { return bar.amount; });
}

Series Input::Volume() const
{
    return Column([](const calc_bar& bar) { return float(bar.volume); });
}

Series Input::Turnover() const
{
    return Volume() / Series(m_tradableShares());
}

int Input::operator[](int param) const
{
    return Saturate<int>(m_params[param]);
}

} // namespace formula
