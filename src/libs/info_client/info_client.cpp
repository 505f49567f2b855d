#include "libs/info_client/info_client.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <QDir>

#include <map>
#include <utility>

namespace {

struct Item {
    int date;
    int time;
    QString title;
    QString text;
};

struct Client {
    QString folder;
    bool connected = false;
    bool online = false;
    int connection = 0; // counts them, so that no answer outlives its own
    std::vector<ext_info_title> answer;
    std::optional<info_scheme> scheme;
} g_client;

// Newest first. A file holds the whole market, several megabytes of it, so it is read a piece at a time and only
// the security's own lines are decoded.
std::vector<Item> ReadItems(const char* file, int market, const QString& code)
{
    enum Field { Date, Time, Title, Text };
    if (!g_client.connected)
        return {};
    const QByteArray start = ToGbk(Format("%d|%s|", market, code));
    std::vector<Item> items;
    ForEachLine(JoinPath(g_client.folder, file), [&](QByteArrayView line) {
        if (!line.startsWith(start))
            return;
        const QStringList fields = FromGbk(line.sliced(start.size())).trimmed().split('|');
        if (fields.size() > Title && ParseInt(fields[Date]) > 0)
            items.push_back(
                {ParseInt(fields[Date]), ParseInt(fields[Time]), fields[Title], fields.mid(Text).join('|')});
    });
    std::ranges::stable_sort(items, std::greater(), [](const Item& item) { return std::pair(item.date, item.time); });
    return items;
}

template <typename Title>
Title MakeTitle(int market, const QString& code, const Item& item)
{
    Title title{.market = int16_t(market), .date = item.date, .time = item.time};
    title.code.SetUnterminated(code);
    title.title = item.title;
    return title;
}

QString TextOf(const std::vector<Item>& items, const auto& title)
{
    for (const Item& item : items) {
        if (item.date == title.date && item.time == title.time && item.title.startsWith(title.title.Text()))
            return item.text;
    }
    return {};
}

// Each security's lines are read once, however many of its titles are asked.
template <typename Title>
std::vector<QString> FindTexts(const char* file, std::span<const Title> titles)
{
    std::map<std::pair<int, QString>, std::vector<Item>> read;
    std::vector<QString> texts;
    texts.reserve(titles.size());
    for (const Title& title : titles) {
        const std::pair security(int(title.market), title.code.Text());
        auto items = read.find(security);
        if (items == read.end())
            items = read.emplace(security, ReadItems(file, security.first, security.second)).first;
        texts.push_back(TextOf(items->second, title));
    }
    return texts;
}

void AnswerMineTitles(int market, const QString& code, MineKind kind, int firstDate, int lastDate)
{
    g_client.answer.clear();
    for (const Item& item : ReadItems(kInfoMineFile, market, code)) {
        if (item.date >= firstDate && (lastDate == 0 || item.date <= lastDate))
            g_client.answer.emplace_back(MakeTitle<ext_info_title>(market, code, item)).kind = kind;
    }
    emit INFO_Notices()->SendMineMessage(MineCodeNumber(code));
}

} // namespace

InfoNotices* INFO_Notices()
{
    static InfoNotices notices;
    return &notices;
}

int MineCodeNumber(const QString& code)
{
    return ParseInt(code.mid(2));
}

void INFO_Scheme(tag_OP_Scheme_Color colors, tag_OP_Scheme_Font fonts, tag_OP_Scheme_Menu menu)
{
    g_client.scheme = {colors, fonts, menu};
    emit INFO_Notices()->SchemeChanged();
}

const std::optional<info_scheme>& INFO_GetScheme()
{
    return g_client.scheme;
}

void INFO_Init(const QString& homeDirectory)
{
    INFO_DisConnect();
    g_client.folder = JoinPath(homeDirectory, kInfoFolder);
    g_client.scheme.reset();
}

bool INFO_Connect()
{
    const bool cameOnline = !std::exchange(g_client.online, true);
    g_client.connected = !g_client.folder.isEmpty() && QDir(ResolvePath(g_client.folder)).exists();
    if (cameOnline)
        emit INFO_Notices()->CameOnline();
    return g_client.connected;
}

void INFO_DisConnect()
{
    g_client.connected = false;
    g_client.online = false;
    ++g_client.connection;
    g_client.answer.clear();
}

bool INFO_IsConnect()
{
    return g_client.connected;
}

bool INFO_IsOnline()
{
    return g_client.online;
}

void INFO_AskMineTitle(int market, const QString& code, MineKind kind, int firstDate, int lastDate)
{
    const auto answer = [=, connection = g_client.connection] {
        if (connection == g_client.connection)
            AnswerMineTitles(market, code, kind, firstDate, lastDate);
    };
    if (g_client.connected)
        QMetaObject::invokeMethod(INFO_Notices(), answer, Qt::QueuedConnection);
}

int INFO_GetMineNum()
{
    return int(g_client.answer.size());
}

std::vector<ext_info_title> INFO_GetMineTitle()
{
    return g_client.answer;
}

std::vector<ext_ggbw_title> INFO_GetGGBWTitle(int market, const QString& code, int maxCount)
{
    std::vector<ext_ggbw_title> titles;
    for (const Item& item : ReadItems(kInfoDiaryFile, market, code)) {
        if (std::ssize(titles) < maxCount)
            titles.push_back(MakeTitle<ext_ggbw_title>(market, code, item));
    }
    return titles;
}

QString INFO_GetText(const ext_info_title& title)
{
    return INFO_GetTexts({&title, 1}).front();
}

QString INFO_GetText(const ext_ggbw_title& title)
{
    return INFO_GetTexts({&title, 1}).front();
}

std::vector<QString> INFO_GetTexts(std::span<const ext_info_title> titles)
{
    return FindTexts(kInfoMineFile, titles);
}

std::vector<QString> INFO_GetTexts(std::span<const ext_ggbw_title> titles)
{
    return FindTexts(kInfoDiaryFile, titles);
}
