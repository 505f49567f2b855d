#include "trading/session/settings/branch_config.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "trading/session/rules/trade_text.h"

namespace {

constexpr int kMaxAccountTypes = 11;
constexpr int kMaxBanks = 100;
constexpr int kMaxBranches = 300;
constexpr int kMaxVirtualBranches = 10;
constexpr int kMaxRanges = 10;

template <typename Parse>
auto ReadList(const Profile& file, const char* section, const char* countKey, int maximum, const char* keyFormat,
              Parse parse)
{
    std::vector<std::invoke_result_t<Parse, QString>> list;
    for (int n = 1; n <= std::min(file.Int(section, countKey), maximum); ++n)
        list.push_back(parse(file.Text(section, Format(keyFormat, n))));
    return list;
}

login_bank ParseBank(const QString& line)
{
    return {LeftGbk(GetCommaField(line, 1), 32), LeftGbk(GetCommaField(line, 2), 8), LeftGbk(GetCommaField(line, 3), 8),
            LeftGbk(GetCommaField(line, 4), 4)};
}

branch_office ParseBranch(const QString& line)
{
    return {LeftGbk(GetCommaField(line, 1), 6), ParseInt(GetCommaField(line, 2)), LeftGbk(GetCommaField(line, 3), 34)};
}

// "100-199;500-520"
virtual_branch ParseVirtualBranch(const QString& line)
{
    virtual_branch branch;
    for (const QString& range : line.split(';').mid(0, kMaxRanges))
        if (!range.trimmed().isEmpty())
            branch.ranges.push_back(
                {ParseInt(GetDelimitedField(range, 1, '-')), ParseInt(GetDelimitedField(range, 2, '-'))});
    return branch;
}

} // namespace

branch_config ReadEmbwtLists(const QString& path)
{
    const Profile file(path);
    branch_config config;
    for (int n = 1; n <= std::min(file.Int("SC", "SCNUM"), kMaxAccountTypes); ++n) {
        const int type = file.Int("SC", Format("SC_%02d", n), -1);
        config.accountTypes.push_back(AccountType(type != -1 ? type : file.Int("SC", Format("SC_%d", n), -1)));
    }
    config.banks = ReadList(file, "SC", "BANKNUM", kMaxBanks, "BANK_%d", ParseBank);
    if (!config.banks.empty())
        config.accountTypes.push_back(AccountType::Bank);
    config.branches = ReadList(file, "YYB", "YYBNum", kMaxBranches, "YYB_KQVID%d", ParseBranch);
    config.virtualBranches = ReadList(file, "VYYB", "YYBNum", kMaxVirtualBranches, "YYB_KQVID%d", ParseVirtualBranch);
    return config;
}
