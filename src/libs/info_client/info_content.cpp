#include "libs/info_client/info_content.h"

#include "platform/clock_timer.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrlQuery>

#include <memory>

namespace {

struct Host {
    QString name;
    quint16 port = 0;
    QString keepFolder;
} g_host;

QNetworkAccessManager& Network()
{
    static QNetworkAccessManager* network = [] {
        auto* manager = new QNetworkAccessManager(INFO_Content());
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return manager;
    }();
    return *network;
}

QUrl AddressOf(const info_query& query)
{
    using enum info_query::Kind;
    QUrl url;
    url.setScheme("http");
    url.setHost(g_host.name);
    url.setPort(g_host.port);
    QUrlQuery items;
    switch (query.kind) {
    case Columns:
        url.setPath("/columns");
        items.addQueryItem("area", QString::number(query.area));
        break;
    case Titles:
        url.setPath("/titles");
        items.addQueryItem("function", QString::number(query.function));
        break;
    case Search:
        url.setPath("/titles");
        items.addQueryItem("search", QString::fromLatin1(QUrl::toPercentEncoding(query.search)));
        break;
    case Text:
        url.setPath("/text");
        items.addQueryItem("date", QString::number(query.date));
        items.addQueryItem("time", QString::number(query.time));
        break;
    }
    url.setQuery(items);
    return url;
}

// Made of numbers and a digest only, whatever the query holds.
QString KeptFileOf(const info_query& query)
{
    using enum info_query::Kind;
    QString name;
    switch (query.kind) {
    case Columns: name = Format("columns%d.txt", query.area); break;
    case Titles: name = Format("titles%d.txt", query.function); break;
    case Search:
        name = "search" + QCryptographicHash::hash(query.search.toUtf8(), QCryptographicHash::Md5).toHex() + ".txt";
        break;
    case Text: name = Format("text%d_%d.txt", query.date, query.time); break;
    }
    return JoinPath(g_host.keepFolder, name);
}

void Deliver(const info_query& query, info_answer answer)
{
    QMetaObject::invokeMethod(
        INFO_Content(), [query, answer = std::move(answer)] { emit INFO_Content()->Answered(query, answer); },
        Qt::QueuedConnection);
}

// What was kept, with the reason why it is all there is.
void DeliverKept(const info_query& query, const QString& problem)
{
    info_answer answer{.problem = problem};
    if (std::optional<QByteArray> kept = g_host.keepFolder.isEmpty() ? std::nullopt : ReadFile(KeptFileOf(query))) {
        answer.source = info_answer::Source::Kept;
        answer.body = std::move(*kept);
    }
    Deliver(query, std::move(answer));
}

QString ProblemOf(QNetworkReply& reply, bool timedOut)
{
    if (timedOut)
        return "资讯主站没有应答.";
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError: return "不能连接资讯主站.";
    case QNetworkReply::ContentNotFoundError: return "资讯主站没有这项内容.";
    default: return "与资讯主站的连接中断.";
    }
}

// One question on the line, with its time limit.
class Exchange : public QObject {
public:
    Exchange(const info_query& query, QNetworkReply* reply) : QObject(INFO_Content()), m_query(query), m_reply(reply)
    {
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > kLongestInfoAnswer)
                Finish("资讯主站的回答过长,没有采用.");
        });
        connect(reply, &QNetworkReply::finished, this, [this] { Finish({}); });
        m_timer.Start(std::chrono::seconds(kInfoAnswerSeconds), [this] {
            m_timedOut = true;
            Finish({});
        });
    }

private:
    void Finish(QString problem)
    {
        if (m_done)
            return;
        m_done = true;
        m_timer.Stop();
        const bool complete = problem.isEmpty() && !m_timedOut && m_reply->error() == QNetworkReply::NoError &&
                              m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        if (complete) {
            const QByteArray body = m_reply->read(kLongestInfoAnswer + 1);
            if (body.size() <= kLongestInfoAnswer) {
                // A failed save costs only the offline copy. An empty answer replaces no copy: a text read once
                // is read from it for good, and what was read stays for offline use.
                if (!g_host.keepFolder.isEmpty() && !body.isEmpty())
                    SaveFile(KeptFileOf(m_query), body);
                Deliver(m_query, {info_answer::Source::Host, body, {}});
            } else {
                DeliverKept(m_query, "资讯主站的回答过长,没有采用.");
            }
        } else {
            if (problem.isEmpty())
                problem = m_reply->error() == QNetworkReply::NoError && !m_timedOut ? "资讯主站没有这项内容."
                                                                                    : ProblemOf(*m_reply, m_timedOut);
            DeliverKept(m_query, problem);
        }
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        deleteLater();
    }

    info_query m_query;
    QNetworkReply* m_reply;
    ClockTimer m_timer;
    bool m_timedOut = false;
    bool m_done = false;
};

} // namespace

InfoContent* INFO_Content()
{
    static InfoContent content;
    return &content;
}

void INFO_SetHost(const QString& host, quint16 port, const QString& keepFolder)
{
    g_host = {host, port, keepFolder};
}

void INFO_Ask(const info_query& query)
{
    if (!INFO_IsOnline())
        return DeliverKept(query, "脱机浏览,显示的是以前读到的内容.");
    if (g_host.name.isEmpty() || g_host.port == 0)
        return DeliverKept(query, "没有设置资讯主站.");
    // The text under a title does not change: once read, it is read from the copy.
    if (query.kind == info_query::Kind::Text && !g_host.keepFolder.isEmpty() && FileExists(KeptFileOf(query)))
        return DeliverKept(query, {});
    QNetworkRequest request(AddressOf(query));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    new Exchange(query, Network().get(request));
}

std::vector<info_column> ParseInfoColumns(QByteArrayView body)
{
    std::vector<info_column> columns;
    for (const QString& line : SplitLines(body)) {
        const QStringList fields = line.split('|');
        if (fields.size() >= 2 && ParseInt(fields[0]) > kInfoStartFunction && !fields[1].trimmed().isEmpty())
            columns.push_back({ParseInt(fields[0]), fields[1].trimmed()});
    }
    return columns;
}

std::vector<ext_info_title> ParseInfoTitles(QByteArrayView body)
{
    std::vector<ext_info_title> titles;
    for (const QString& line : SplitLines(body)) {
        const QStringList fields = line.split('|');
        if (fields.size() < 3 || ParseInt(fields[0]) <= 0 || std::ssize(titles) >= kMaxInfoTitles)
            continue;
        ext_info_title& title = titles.emplace_back();
        title.date = ParseInt(fields[0]);
        title.time = ParseInt(fields[1]);
        title.title = fields.mid(2).join('|').trimmed();
    }
    return titles;
}
