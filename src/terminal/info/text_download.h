// A server text that arrives in parts of a fixed size, of which a shorter one is the last: a company text or a
// news item. It is kept in memory until it is whole, so that a broken or endless download changes no saved file.
#pragma once

#include <QByteArray>

// A text longer than this is not fetched, and a download stops at it.
constexpr qsizetype kLargestServerText = 10 * 1024 * 1024;

class TextDownload {
public:
    enum class Step { More, Complete, TooLong, Damaged };

    void Start(int partSize);
    bool Active() const { return m_active; }
    void Stop() { m_active = false; }
    // The part's length word and the bytes that followed it in the answer.
    Step Take(int announced, QByteArrayView bytes);
    int Received() const { return int(m_text.size()); }
    const QByteArray& Text() const { return m_text; }

private:
    QByteArray m_text;
    int m_partSize = 0;
    bool m_active = false;
};
