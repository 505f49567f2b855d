#include "practice/quote/attention.h"

#include <algorithm>

namespace practice {

namespace {

bool IsRecent(const Moment& look, const Moment& now)
{
    return look.day == now.day && now.second - look.second < Attention::kRecentSeconds;
}

} // namespace

void Attention::Note(const Security& security, const Moment& now)
{
    Looks& looks = m_looks[&security];
    ++looks.total;
    while (!looks.recent.empty() && !IsRecent(looks.recent.front(), now))
        looks.recent.pop_front();
    looks.recent.push_back(now);
}

int Attention::Recent(const Security& security, const Moment& now) const
{
    const auto found = m_looks.find(&security);
    if (found == m_looks.end())
        return 0;
    return int(std::ranges::count_if(found->second.recent, [&](const Moment& look) { return IsRecent(look, now); }));
}

int Attention::Total(const Security& security) const
{
    const auto found = m_looks.find(&security);
    return found == m_looks.end() ? 0 : found->second.total;
}

} // namespace practice
