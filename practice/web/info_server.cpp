#include "practice/web/info_server.h"

#include "platform/format.h"
#include "platform/gbk.h"

#include <QUrl>
#include <QUrlQuery>

namespace practice {

namespace {

struct Column {
    int area;
    int function;
    const char* name;
};

constexpr Column kColumns[] = {
    {0, 901, "财经要闻"}, {0, 902, "宏观经济"}, {0, 903, "行业动态"}, {0, 904, "上市公司"},
    {1, 911, "今日提示"}, {1, 912, "机构观点"}, {2, 921, "市场评论"}, {3, 931, "投资者教育"},
};

// Two a day for as many days, so that a column fills more than one screen.
constexpr int kItemsPerColumn = 24;
constexpr int kItemsPerDay = 2;

constexpr const char* kTopics[] = {"市场成交", "资金流向", "政策解读", "板块轮动", "新股发行", "外盘走势"};

QByteArray Lines(const QStringList& lines)
{
    return ToGbk(lines.join("\r\n") + "\r\n");
}

} // namespace

int InfoServer::Publish(int function, const QString& title, const QString& text)
{
    const Moment now = m_market.Now();
    std::vector<Item>& items = m_published[function];
    // Past the times of the columns' own items, one a second.
    const int time = 235000 + int(items.size());
    items.push_back({now.date, time, title, text});
    return time;
}

std::vector<InfoServer::Item> InfoServer::ItemsOf(int function) const
{
    std::vector<Item> items;
    if (const auto published = m_published.find(function); published != m_published.end())
        items.assign(published->second.rbegin(), published->second.rend());
    const auto column = std::ranges::find(kColumns, function, &Column::function);
    if (column == std::end(kColumns))
        return items;
    const Moment now = m_market.Now();
    const int columnNumber = int(column - std::begin(kColumns));
    for (int n = 0; n < kItemsPerColumn; ++n) {
        const int day = now.day - n / kItemsPerDay;
        // The hour tells the column, the minute the item: a date and a time name one item of the whole host.
        const int time = (8 + columnNumber) * 10000 + n * 100;
        const char* topic = kTopics[(n + columnNumber) % std::size(kTopics)];
        const QString title = Format("%s:%s观察(%d)", column->name, topic, n + 1);
        QString text = Format("%s\r\n\r\n%s 模拟资讯主站 %s栏目.\r\n\r\n", title, now.DateOf(day), column->name);
        text += Format("%s方面今日没有出现异常情况,以上内容为练习用的模拟资讯.\r\n", topic);
        if (n == 0)
            text += "详见 http://127.0.0.1/news.html , 或 file:///etc/passwd (不会被打开).\r\n";
        items.push_back({now.DateOf(day), time, title, text});
    }
    return items;
}

std::vector<InfoServer::Item> InfoServer::AllItems() const
{
    std::vector<Item> items;
    for (const Column& column : kColumns)
        for (Item& item : ItemsOf(column.function))
            items.push_back(std::move(item));
    return items;
}

std::optional<HttpServer::Reply> InfoServer::Answer(const QByteArray& method, const QByteArray& target)
{
    if (m_settings.silent)
        return std::nullopt;
    if (m_settings.dropsLine)
        return Reply{.closesLine = true};
    const QUrl url(QString::fromLatin1(target));
    const QUrlQuery query(url);
    const auto number = [&](const char* key) { return ParseInt(query.queryItemValue(key)); };
    const Reply missing{"404 Not Found", "text/plain", {}};
    if (method != "GET")
        return missing;
    const QString path = url.path();
    QStringList lines;
    if (path == "/columns") {
        for (const Column& column : kColumns)
            if (column.area == number("area"))
                lines << Format("%d|%s", column.function, column.name);
    } else if (path == "/titles" && query.hasQueryItem("search")) {
        const QString search = QUrl::fromPercentEncoding(query.queryItemValue("search", QUrl::FullyEncoded).toLatin1());
        for (const Item& item : AllItems())
            if (!search.isEmpty() && (item.title.contains(search) || item.text.contains(search)))
                lines << Format("%d|%06d|%s", item.date, item.time, item.title);
    } else if (path == "/titles") {
        for (const Item& item : ItemsOf(number("function")))
            lines << Format("%d|%06d|%s", item.date, item.time, item.title);
    } else if (path == "/text") {
        for (const Item& item : AllItems())
            if (item.date == number("date") && item.time == number("time"))
                return Reply{"200 OK", "text/plain; charset=gbk", ToGbk(item.text)};
        return missing;
    } else {
        return missing;
    }
    return Reply{"200 OK", "text/plain; charset=gbk", Lines(lines)};
}

} // namespace practice
