#include "trading/session/settings/remembered_lists.h"

#include "platform/format.h"
#include "platform/profile.h"

namespace {

constexpr int kMaxItemLength = 30;

} // namespace

QStringList ReadNumberedIniList(const Profile& file, const numbered_list_keys& keys, int maximum)
{
    QStringList items;
    for (int n = 1; n <= std::min(file.Int(keys.section, keys.countKey), maximum); ++n) {
        QString item = file.Text(keys.section, Format("%s%02d", keys.itemPrefix, n));
        if (item.isEmpty())
            item = file.Text(keys.section, Format("%s%d", keys.itemPrefix, n));
        item.truncate(std::ranges::find_if(item, [](QChar c) { return c < u' '; }) - item.begin());
        items << LeftGbk(item, kMaxItemLength);
    }
    return items;
}

void WriteNumberedIniList(Profile& file, const numbered_list_keys& keys, const QStringList& items)
{
    file.SetText(keys.section, keys.countKey, Format("%02d", items.size()));
    for (int i = 0; i < items.size(); ++i)
        file.SetText(keys.section, Format("%s%02d", keys.itemPrefix, i + 1), items[i]);
}

QStringList SaveComboHistory(std::vector<history_entry> entries, history_entry current, int maximum)
{
    current.text = LeftGbk(current.text, kMaxItemLength).trimmed();
    if (const auto known = std::ranges::find(entries, current.text, &history_entry::text); known != entries.end()) {
        *known = entries.front();
        entries.front() = current;
    } else {
        entries.insert(entries.begin(), current);
    }

    QStringList items;
    for (const history_entry& entry : entries)
        items << Format("%s,%d", entry.text, entry.data);
    return items.mid(0, maximum);
}
