#include "terminal/core/settings/info_config.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"

#include <algorithm>

namespace {

constexpr int kMaxProviders = 30;
constexpr int kMaxTreeNodes = 100;
constexpr int kMaxWebPages = 20;
constexpr int kMaxRecentSearches = 10;
constexpr char kUnnamed[] = "***";

// The search text, and after its terminator what only the information client understands.
using recent_search_record = GbkText<297>;

// A section whose items have keys that end in a two-digit number.
class NumberedKeys {
public:
    NumberedKeys(const Profile& file, const QString& section) : m_file(file), m_section(section) {}

    int Short(const QString& stem, int number, int fallback = 0) const
    {
        return int16_t(m_file.Int(m_section, Format("%s%02d", stem, number), fallback));
    }
    QString Text(const QString& stem, int number, int maxLength, const QString& fallback = {}) const
    {
        return LeftGbk(m_file.Text(m_section, Format("%s%02d", stem, number), fallback), maxLength);
    }

private:
    const Profile& m_file;
    QString m_section;
};

Profile OpenInfoFile()
{
    return Profile(UserPath("kqvinfo.ini"));
}

// `kind` names the section and starts each of its keys.
std::vector<info_provider> ReadProviders(const Profile& file, const QString& kind)
{
    const NumberedKeys keys(file, kind);
    const int count = std::min<int>(int16_t(file.Int(kind, kind + "_num", 1)), kMaxProviders);
    std::vector<info_provider> providers;
    for (int number = 1; number <= count; ++number)
        providers.push_back({keys.Short(kind + "id_", number), keys.Text(kind + "str_", number, 27, kUnnamed)});
    return providers;
}

web_page_list ReadWebPages(const Profile& file, const QString& suffix)
{
    const NumberedKeys keys(file, "Other");
    web_page_list list{LeftGbk(file.Text("Other", "MainWebTitle" + suffix, "券商网"), 97)};
    const int count = std::min(file.Int("Other", "WebPageNum" + suffix), kMaxWebPages);
    for (int number = 1; number <= count; ++number)
        list.pages.push_back(
            {keys.Text("WebPageStr" + suffix, number, 47), keys.Text("WebPageURL" + suffix, number, 147)});
    return list;
}

} // namespace

void LoadInfoCompanies()
{
    const Profile file = OpenInfoFile();
    g_infoCompanies = ReadProviders(file, "company");
    g_infoBranches = ReadProviders(file, "branch");
    g_expandAllInfoTree = file.Int("Gn", "ExpandAllTree", 1);
}

info_tree LoadInfoTreeNodes(int tree, int userLevel)
{
    const Profile file = OpenInfoFile();
    const QString section = Format("infotree_%d", tree);
    const NumberedKeys keys(file, section);
    const int count = std::min<int>(int16_t(file.Int(section, "node_num")), kMaxTreeNodes);
    info_tree nodes;
    for (int number = 1; number <= count; ++number) {
        const int level = keys.Short("nodeqx_", number, 1);
        if (level > userLevel)
            continue;
        nodes.push_back({.id = keys.Short("noderid_", number),
                         .caption = keys.Text("nodestr_", number, 17, kUnnamed) + (level > 1 ? "*" : ""),
                         .url = keys.Text("nodeurl_", number, 197),
                         .file = keys.Text("nodefile_", number, 17),
                         .level = level});
    }
    return nodes;
}

void LoadWebPageLists()
{
    const Profile file(HomePath("connect.cfg"));
    g_webPageLists = {ReadWebPages(file, "")};
    if (!g_webPageLists[0].pages.empty())
        g_webPageLists[1] = ReadWebPages(file, "2");
}

QStringList LoadRecentSearches()
{
    QStringList texts;
    for (const auto& record :
         ReadLeadingRecords<recent_search_record>(UserPath("recentsearch.dat"), kMaxRecentSearches))
        texts.append(record.Text());
    return texts;
}

bool RememberRecentSearch(const QString& text)
{
    QStringList texts = LoadRecentSearches();
    texts.removeAll(text);
    texts.prepend(text);
    std::vector<recent_search_record> records(size_t(std::min<qsizetype>(texts.size(), kMaxRecentSearches)));
    for (size_t n = 0; n < records.size(); ++n)
        records[n] = texts[qsizetype(n)];
    return SaveRecords(UserPath("recentsearch.dat"), records);
}
