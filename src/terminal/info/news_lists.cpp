#include "terminal/info/news_lists.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/text.h"

namespace {

constexpr int kNameLength = 12;  // of a file in a list
constexpr int kTitleOffset = 18; // in kind 124's list lines
constexpr int kJyDaysBack = 31;
constexpr int kPatternDays = 7;
constexpr int kLongestServerTitle = 73;

QDate PreviousWeekday(QDate day)
{
    do
        day = day.addDays(-1);
    while (day.dayOfWeek() > 5);
    return day;
}

QString Yy(QDate day)
{
    return Format("%02d", day.year() % 100);
}

QString MmDd(QDate day)
{
    return Format("%02d%02d", day.month(), day.day());
}

QString Normalised(QString path)
{
    return path.replace(u'\\', u'/');
}

QString DirectoryOfPattern(const QString& pattern)
{
    const QString path = Normalised(pattern);
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString NameOfPattern(const QString& pattern)
{
    const QString path = Normalised(pattern);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Adds while there is room; false once the list is full.
bool Add(std::vector<news_title>& titles, QString text, QString file)
{
    if (titles.size() >= kMostLocalTitles)
        return false;
    titles.push_back({std::move(text), IsListedFileName(file) ? std::move(file) : QString()});
    return titles.size() < kMostLocalTitles;
}

QString LineOf(const QString& path, int number)
{
    const QStringList lines = ReadLines(path);
    return number >= 1 && number <= lines.size() ? lines[number - 1] : QString();
}

QString LastCharacters(const QString& line)
{
    return TrimWhitespace(line.right(kNameLength));
}

void ListDayFiles(std::vector<news_title>& titles, const QString& directory, QDate day)
{
    for (const QString& name : ListFiles(directory, MmDd(day) + "*.*"))
        if (IsFileReadable(JoinPath(directory, name)) && !Add(titles, LineOf(JoinPath(directory, name), 2), name))
            return;
    for (int tried = 0; tried < kJyDaysBack; ++tried, day = PreviousWeekday(day)) {
        const QString path = JoinPath(directory, "jy" + Yy(day) + MmDd(day) + ".txt");
        if (FileExists(path)) {
            Add(titles, LineOf(path, 1), ResolvePath(path).section(u'/', -1));
            return;
        }
    }
}

void ListExchangeNews(std::vector<news_title>& titles, const QString& directory, QDate day)
{
    for (const QString& name : ListFiles(directory, "??" + Yy(day) + MmDd(day) + ".*")) {
        const QString kind = name.left(2).toLower();
        const char* word = kind == u"gs" ? "公司" : kind == u"gg" ? "公告" : kind == u"xx" ? "实时" : "新闻";
        if (!Add(titles, Format("%-20s 深交所%s信息", name, word), name))
            return;
    }
    for (const QString& line : ReadLines(JoinPath(directory, "xwlist.lst"))) {
        const QString trimmed = TrimWhitespace(line);
        if (!trimmed.isEmpty() && !Add(titles, trimmed, LastCharacters(trimmed)))
            return;
    }
}

void ListListFile(std::vector<news_title>& titles, const QString& directory, QDate day, int number)
{
    for (const QString& line : ReadLines(JoinPath(directory, Yy(day) + MmDd(day) + Format("%02d", number) + ".lst"))) {
        const QString trimmed = TrimWhitespace(line);
        if (trimmed.size() >= kTitleOffset && !Add(titles, trimmed.mid(kTitleOffset), trimmed.left(kNameLength)))
            return;
    }
}

void ListDatedPattern(std::vector<news_title>& titles, const info_menu_entry& category, QDate day)
{
    QString name = NameOfPattern(category.path).toUpper();
    const std::pair<const char*, QString> placeholders[] = {
        {"YYYYMMDD", Format("%04d", day.year()) + MmDd(day)}, {"YYMMDD", Yy(day) + MmDd(day)}, {"MMDD", MmDd(day)}};
    for (const auto& [placeholder, value] : placeholders) {
        if (const qsizetype at = name.indexOf(placeholder); at >= 0) {
            name.replace(at, qsizetype(strlen(placeholder)), value);
            break;
        }
    }
    const QString directory = DirectoryOfPattern(category.path);
    for (const QString& file : ListFiles(directory, name)) {
        QString text = file;
        if (category.titleRows > 0) {
            const QStringList lines = ReadLines(JoinPath(directory, file));
            if (lines.size() >= category.titleRows && !TrimWhitespace(lines[category.titleRows - 1]).isEmpty())
                text = TrimWhitespace(lines[category.titleRows - 1]);
        }
        if (!Add(titles, text, file))
            return;
    }
}

void ListWeekPattern(std::vector<news_title>& titles, const info_menu_entry& category, QDate day)
{
    const QString name = NameOfPattern(category.path).toUpper();
    const qsizetype at = name.indexOf("YYMMDD");
    if (at < 0)
        return;
    const QString directory = DirectoryOfPattern(category.path);
    for (int days = 0; days < kPatternDays; ++days, day = PreviousWeekday(day))
        for (const QString& file : ListFiles(directory, QString(name).replace(at, 6, Yy(day) + MmDd(day))))
            if (!Add(titles, file, file))
                return;
}

} // namespace

QDate NewsWorkingDay(QDate today)
{
    const int weekday = today.dayOfWeek();
    return weekday == 6 ? today.addDays(-1) : weekday == 7 ? today.addDays(-2) : today;
}

QString NewsDirectoryOf(const info_menu_entry& category)
{
    const bool pattern =
        category.type == kDatedNewsPattern || category.type == kWeekNewsPattern || category.type == kPatternNoText;
    return pattern ? DirectoryOfPattern(category.path) : Normalised(category.path);
}

bool ShowsNoText(int kind)
{
    return kind == kPatternNoText || kind == 131 || kind == 132;
}

std::vector<news_title> ListLocalTitles(const info_menu_entry& category, QDate workingDay, int number)
{
    std::vector<news_title> titles;
    const QString directory = NewsDirectoryOf(category);
    switch (category.type) {
    case kNewsDayFiles: ListDayFiles(titles, directory, workingDay); break;
    case kExchangeNews: ListExchangeNews(titles, directory, workingDay); break;
    case kNewsListFile: ListListFile(titles, directory, workingDay, number); break;
    case kDatedNewsPattern: ListDatedPattern(titles, category, workingDay); break;
    case kWeekNewsPattern: ListWeekPattern(titles, category, workingDay); break;
    default: break;
    }
    return titles;
}

QString ServerTitleListPath(const info_menu_entry& category, int server, QDate today)
{
    const QString path = Yy(today) + category.path.left(4) + Format("%02d", server + 1) + ".LST";
    return IsSafeFileName(path) ? UserPath("info_cache/" + path) : QString();
}

QString ServerTextName(int server, int item, QDate today)
{
    return MmDd(today) + Format("%02d%02d.TXT", server + 1, item + 1);
}

QByteArray FormatServerTitleList(const QStringList& titles, int server, QDate today)
{
    QString list;
    for (int item = 0; item < titles.size(); ++item)
        list += ServerTextName(server, item, today) + titles[item].left(kLongestServerTitle) + "\n\n";
    return ToGbk(list);
}

std::vector<news_title> ParseServerTitleList(const QStringList& lines)
{
    std::vector<news_title> titles;
    for (const QString& line : lines) {
        const QString trimmed = TrimWhitespace(line);
        if (trimmed.size() < kNameLength || titles.size() >= kMostServerTitles)
            continue;
        // Past the 99th title the number has three digits, and the name thirteen characters.
        const qsizetype end = trimmed.indexOf(".TXT", 0, Qt::CaseInsensitive);
        const qsizetype nameLength = end >= 0 ? end + 4 : kNameLength;
        titles.push_back({trimmed.mid(nameLength), trimmed.left(nameLength)});
    }
    return titles;
}

bool IsListedFileName(const QString& name)
{
    return IsSafeFileName(name);
}
