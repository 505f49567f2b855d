#include "practice/web/web_server.h"

#include <QUrl>
#include <QUrlQuery>

namespace practice {

namespace {

QByteArray Page(const QString& title, const QString& body)
{
    return QString("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                   "<body><h1>%1</h1>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

QByteArray Content(const QUrl& url)
{
    const QString path = url.path();
    if (path == "/" || path == "/index.html")
        return Page("模拟资讯", "<p>模拟行情主站的资讯首页.</p>"
                                "<p><a id=\"next\" href=\"second.html\">下一页</a></p>"
                                "<p><a id=\"stock\" href=\"HTTP://CMD/1600000\">浦发银行</a></p>"
                                "<p><a id=\"file\" href=\"file:///etc/passwd\">本地文件</a> "
                                "<a id=\"ftp\" href=\"ftp://127.0.0.1/list\">文件服务</a></p>"
                                "<form id=\"login\" name=\"login\" action=\"login.html\" method=\"get\">"
                                "<input name=\"user\"> <input name=\"password\" type=\"password\"> "
                                "<input type=\"submit\" value=\"登录\"></form>");
    if (path == "/register.html")
        return Page("注册新用户", "<p>注册完成后点击用户名:</p>"
                                  "<p><a id=\"newName\" href=\"HTTP://CMD/NEWNAME/practice01\">practice01</a></p>"
                                  "<p><a id=\"stock\" href=\"http://cmd/1600000\">浦发银行</a> "
                                  "<a id=\"noMarket\" href=\"http://cmd/600000\">缺市场</a> "
                                  "<a id=\"program\" href=\"file:///bin/sh\">程序</a></p>");
    if (path == "/second.html")
        return Page("第二页", "<p><a href=\"index.html\">首页</a></p>");
    if (path == "/login.html") {
        const QString user = QUrlQuery(url).queryItemValue("user").toHtmlEscaped();
        return Page("登录", user.isEmpty() ? QString("<p>请输入用户名.</p>") : "<p>欢迎 " + user + "</p>");
    }
    return {};
}

} // namespace

QString WebServer::Address(const QString& page) const
{
    return QString("http://127.0.0.1:%1/%2").arg(Port()).arg(page);
}

std::optional<HttpServer::Reply> WebServer::Answer(const QByteArray& method, const QByteArray& target)
{
    const QByteArray body = method == "GET" ? Content(QUrl(QString::fromLatin1(target))) : QByteArray();
    return Reply{body.isEmpty() ? "404 Not Found" : "200 OK", "text/html; charset=utf-8", body};
}

} // namespace practice
