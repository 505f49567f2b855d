#include "trading/special/portfolio_file.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/gbk.h"
#include "platform/profile.h"
#include "trading/session/environment.h"

#include <limits>
#include <set>

namespace {

constexpr char kIndex[] = "ZDYZH";
constexpr QLatin1StringView kSectionPrefix("ZSDM_");
constexpr QLatin1StringView kSlotPrefix("CFDM_");
// How much of a value the pages take, in GBK bytes.
constexpr int kTextWidth = kPortfolioTextWidth;
constexpr int kHolderWidth = 19;
constexpr int kTypeWidth = 7;

QString Section(int section)
{
    return Format("ZSDM_%d", section);
}

QString Read(const Profile& file, int section, const QString& key, int width = kTextWidth)
{
    return LeftGbk(file.Text(Section(section), key), width);
}

// The numbers n from 1 to the count that the file has names "<prefix>n" for, in order. A count is only as large as
// the file: a damaged one costs no more than the names that are there.
std::vector<int> NumbersPresent(const QStringList& names, QLatin1StringView prefix, int count)
{
    std::set<int> numbers;
    for (const QString& name : names) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        bool number = false;
        const int n = QStringView(name).sliced(prefix.size()).toInt(&number);
        if (number && n >= 1 && n <= count)
            numbers.insert(n);
    }
    return {numbers.begin(), numbers.end()};
}

// The number after both the count and every number in use; nothing when there is none.
std::optional<int> NextNumber(const QStringList& names, QLatin1StringView prefix, int count)
{
    const std::vector<int> used = NumbersPresent(names, prefix, std::numeric_limits<int>::max());
    const int highest = std::max(std::max(count, 0), used.empty() ? 0 : used.back());
    return highest < std::numeric_limits<int>::max() ? std::optional(highest + 1) : std::nullopt;
}

void WriteMember(Profile& file, int section, const portfolio_member& member, int slot)
{
    const QString name = Section(section);
    file.SetText(name, Format("CFDM_%d", slot), member.code);
    file.SetText(name, Format("CFMC_%d", slot), member.name);
    file.SetText(name, Format("GDDM_%d", slot), member.holderCode);
    file.SetText(name, Format("GDLB_%d", slot), QString::number(int(member.holderType)));
}

} // namespace

QString PortfolioFilePath(const QString& account)
{
    return TradeCacheDir() + "zdyzht" + account + ".ini";
}

std::vector<portfolio_record> CPortfolioFile::Portfolios() const
{
    const Profile file(m_path);
    std::vector<portfolio_record> portfolios;
    for (const int section : NumbersPresent(file.Sections(), kSectionPrefix, file.Int(kIndex, "NUM"))) {
        const QString code = Read(file, section, "ZSDM").trimmed();
        if (code.isEmpty())
            continue;
        portfolios.push_back({.section = section,
                              .code = code,
                              .name = Read(file, section, "ZSMC"),
                              .shortName = Read(file, section, "ZSJC"),
                              .date = Read(file, section, "KSRQ"),
                              .strategy = file.Int(Section(section), "ZSCL"),
                              .slotCount = file.Int(Section(section), "CFNUM")});
    }
    return portfolios;
}

std::optional<portfolio_record> CPortfolioFile::Find(const QString& code) const
{
    for (const portfolio_record& portfolio : Portfolios())
        if (portfolio.code == code)
            return portfolio;
    return std::nullopt;
}

std::vector<portfolio_member> CPortfolioFile::Members(int section) const
{
    const Profile file(m_path);
    std::vector<portfolio_member> members;
    const QString name = Section(section);
    for (const int slot : NumbersPresent(file.Keys(name), kSlotPrefix, file.Int(name, "CFNUM"))) {
        const QString code = Read(file, section, Format("CFDM_%d", slot)).trimmed();
        if (code.isEmpty())
            continue;
        members.push_back(
            {.slot = slot,
             .code = code,
             .name = Read(file, section, Format("CFMC_%d", slot)),
             .holderCode = Read(file, section, Format("GDDM_%d", slot), kHolderWidth),
             .holderType = AccountType(Read(file, section, Format("GDLB_%d", slot), kTypeWidth).toInt())});
    }
    return members;
}

bool CPortfolioFile::AddPortfolio(const portfolio_record& portfolio, const portfolio_member& first)
{
    // The number is chosen and taken under one lock, or another program could take the same.
    const FolderLock lock(m_path);
    if (!lock.Held())
        return false;
    Profile file(m_path);
    const std::optional<int> next = NextNumber(file.Sections(), kSectionPrefix, file.Int(kIndex, "NUM"));
    if (!next)
        return false;
    const int section = *next;
    const QString name = Section(section);
    file.SetText(name, "ZSDM", portfolio.code);
    file.SetText(name, "ZSMC", portfolio.name);
    file.SetText(name, "ZSJC", portfolio.shortName);
    file.SetText(name, "KSRQ", portfolio.date);
    file.SetInt(name, "CFNUM", 1);
    WriteMember(file, section, first, 1);
    file.SetInt(kIndex, "NUM", section);
    return file.Save();
}

bool CPortfolioFile::AddMember(int section, const portfolio_member& member)
{
    const FolderLock lock(m_path);
    if (!lock.Held())
        return false;
    Profile file(m_path);
    const std::optional<int> next =
        NextNumber(file.Keys(Section(section)), kSlotPrefix, file.Int(Section(section), "CFNUM"));
    if (!next)
        return false;
    const int slot = *next;
    file.SetInt(Section(section), "CFNUM", slot);
    WriteMember(file, section, member, slot);
    return file.Save();
}

bool CPortfolioFile::DeletePortfolio(int section)
{
    Profile file(m_path);
    for (const char* key : {"ZSDM", "ZSMC", "ZSJC", "KSRQ", "CFNUM"})
        file.SetText(Section(section), key, "");
    return file.Save();
}

bool CPortfolioFile::DeleteMember(int section, int slot)
{
    Profile file(m_path);
    for (const char* key : {"CFDM_%d", "CFMC_%d", "GDDM_%d", "GDLB_%d"})
        file.SetText(Section(section), Format(key, slot), "");
    return file.Save();
}

bool CPortfolioFile::DeleteAll()
{
    // Under the lock, as every change of the file: another program's change of the same moment, between its read and
    // its write, would otherwise write back all that it read.
    const FolderLock lock(m_path);
    return lock.Held() && (!FileExists(m_path) || RemoveFile(m_path));
}
