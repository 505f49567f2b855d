#include "terminal/core/common/text.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/profile.h"

#include <algorithm>

namespace {

// In GBK bytes.
constexpr int kMaxListItemWidth = 29;

QString TrimAny(QStringView text, QStringView characters)
{
    while (!text.isEmpty() && characters.contains(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && characters.contains(text.back()))
        text.chop(1);
    return text.toString();
}

QString AsListItem(QStringView text)
{
    const auto control = std::ranges::find_if(text, [](QChar character) { return character < u' '; });
    return LeftGbk(text.first(control - text.begin()), kMaxListItemWidth);
}

} // namespace

QString TrimWhitespace(QStringView text)
{
    return TrimAny(text, u" \t\r\n");
}

QString TrimSpaces(QStringView text)
{
    return TrimAny(text, u" ");
}

QString RemoveBlanks(QString text)
{
    return text.remove(u' ');
}

QStringList SplitFields(QStringView text, int maximum, QStringView delimiters)
{
    QStringList fields;
    while (!text.isEmpty() && fields.size() < maximum) {
        const qsizetype length = std::ranges::find_first_of(text, delimiters) - text.begin();
        fields << TrimWhitespace(text.first(length));
        text = text.mid(length + 1);
    }
    return fields;
}

QString GetNthField(const QString& text, const QString& separator, int number)
{
    return number < 1 ? QString() : text.section(separator, number - 1, number - 1);
}

QString ExtractField(const QString& text, const QString& key, const QString& terminator)
{
    const qsizetype start = text.indexOf(key);
    return start < 0 ? QString() : GetNthField(text.mid(start + key.size() + 1), terminator, 1);
}

QStringList ReadIniStringList(const Profile& profile, const IniListKeys& keys, int maximum)
{
    const int stored = profile.Int(keys.section, keys.countKey);
    const int count = stored > 0 && stored <= maximum ? stored : maximum;
    QStringList items;
    for (int number = 1; number <= count; ++number) {
        const QString item = profile.Text(keys.section, Format("%s%02d", keys.keyPrefix, number));
        items << AsListItem(item.isEmpty() ? profile.Text(keys.section, Format("%s%d", keys.keyPrefix, number)) : item);
    }
    return items;
}

void WriteIniStringList(Profile& profile, const IniListKeys& keys, const QStringList& items)
{
    profile.SetText(keys.section, keys.countKey, Format("%02d", items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        profile.SetText(keys.section, Format("%s%02d", keys.keyPrefix, i + 1), AsListItem(items[i]));
}

QStringList GetComboHistory(QStringList items, const QString& entered, int maximum)
{
    const QString item = AsListItem(TrimSpaces(entered));
    if (const qsizetype known = items.indexOf(item); known >= 0)
        items.swapItemsAt(0, known);
    else if (!item.isEmpty())
        items.prepend(item);
    return items.mid(0, maximum);
}

bool TextHasAllKeywords(const QString& text, const QStringList& keywords)
{
    return std::ranges::all_of(keywords, [&](const QString& keyword) { return text.contains(keyword); });
}

bool FileMatchesKeywords(const QString& path, const QStringList& keywords)
{
    const auto bytes = ReadFile(path);
    return bytes && TextHasAllKeywords(FromGbk(*bytes), keywords);
}
