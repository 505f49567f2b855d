// How each kind of connection words its greetings to a proxy or relay, and its failures to the user.
#pragma once

#include <chrono>

// When a SOCKS5 proxy is given an address that we resolved, in place of a name. SOCKS4 always is.
enum class LocalLookup { Never, ForRelay, Always };

// UTF-8. A %d takes the socket's error number.
struct RouteFailureTexts {
    const char* hostUnreachable;
    const char* relayUnreachable;
    const char* proxyUnreachable; // null: the proxy is not named, and one of the two above is said
    const char* proxyRefused;
    const char* socks4Refused = proxyRefused;
    const char* passwordRefused = proxyRefused;
    const char* relayRefused = "通过绿色通道连接主站不成功!"; // null: the relay's own reply is said
    const char* proxySilent = "代理服务器超时!";
    const char* relaySilent = relayRefused;
    const char* lineLost = nullptr; // null: as if the peer had stayed silent
    const char* unresolved = "代理失败!";
};

struct RouteDialect {
    RouteFailureTexts texts;
    // What follows "CONNECT host:port " when there is no proxy user.
    const char* httpGreeting = "HTTP/1.1\r\nUser-Agent: Mozilla/4.0\r\n\r\n";
    const char* httpGreetingForRelay = httpGreeting;
    // Whether the failure of an HTTP proxy that leads to the relay is told as the relay's.
    bool blamesRelayForHttp = false;
    bool usesRelay = true;
    bool endsRelayGreetingWithNul = false;
    LocalLookup socks5Lookup = LocalLookup::Never;
    // For a connect that goes through no proxy. Zero leaves it to the caller and the system.
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds replyTimeout = std::chrono::seconds(15);
};

// The terminal's two quote channels, its host probes and its user-management client.
extern const RouteDialect kQuoteRoute;
extern const RouteDialect kQuoteProbeRoute;
extern const RouteDialect kUserHostRoute;
// A trading session, and the trading library's host probes and update check.
extern const RouteDialect kTradeRoute;
extern const RouteDialect kTradeProbeRoute;
