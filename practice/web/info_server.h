// A loopback information host: the columns of the four areas of the information client, their titles (a few new
// each trading day, more than one screen of them), a search over them, and the text under each title.
#pragma once

#include "practice/market/market.h"
#include "practice/web/http_server.h"

#include <map>

namespace practice {

class InfoServer : public HttpServer {
public:
    struct Settings {
        bool silent = false;    // takes questions and never answers
        bool dropsLine = false; // closes the line on every question
    };

    explicit InfoServer(const Market& market) : m_market(market) {}

    Settings& Options() { return m_settings; }
    // A title at the head of a column, dated now, with its text. Returns its time, which names it with the date.
    int Publish(int function, const QString& title, const QString& text);

private:
    struct Item {
        int date;
        int time;
        QString title;
        QString text;
    };

    std::optional<Reply> Answer(const QByteArray& method, const QByteArray& target) override;
    std::vector<Item> ItemsOf(int function) const;
    std::vector<Item> AllItems() const;

    const Market& m_market;
    Settings m_settings;
    std::map<int, std::vector<Item>> m_published; // newest last
};

} // namespace practice
