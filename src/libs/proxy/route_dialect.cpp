#include "libs/proxy/route_dialect.h"

using namespace std::chrono_literals;

namespace {

constexpr char kOwnHttpGreeting[] = "HTTP/1.0\r\nUser-Agent: kqvproxy/1.0\r\n\r\n";

constexpr RouteFailureTexts kProbeTexts = {
    .hostUnreachable = "不能连接到主站!",
    .relayUnreachable = "不能连接到主站!",
    .proxyUnreachable = "不能连接到代理服务器!",
    .proxyRefused = "通过代理连接主站不成功!",
};

} // namespace

constexpr RouteDialect kQuoteRoute = {
    .texts = {.hostUnreachable = "不能连接到主站!",
              .relayUnreachable = "不能连接到绿色通道!",
              .proxyUnreachable = nullptr,
              .proxyRefused = "通过代理连接行情主站不成功!",
              .passwordRefused = "代理服务器用户验证不成功!",
              .relaySilent = "绿色通道超时!"},
    .httpGreeting = "HTTP/1.0\r\nUser-Agent: Mozilla/4.0\r\nConnection: Keep-Alive\r\n\r\n",
    .httpGreetingForRelay = kOwnHttpGreeting,
    .blamesRelayForHttp = true,
    .endsRelayGreetingWithNul = true,
    .socks5Lookup = LocalLookup::ForRelay,
};

constexpr RouteDialect kQuoteProbeRoute = {
    .texts = kProbeTexts,
    .socks5Lookup = LocalLookup::ForRelay,
    .connectTimeout = 5s,
};

constexpr RouteDialect kUserHostRoute = {
    .texts = {.hostUnreachable = "不能连接到用户管理主站!",
              .relayUnreachable = nullptr,
              .proxyUnreachable = "不能连接到代理服务器!",
              .proxyRefused = "通过代理连接用户管理主站不成功!"},
    .usesRelay = false,
    .socks5Lookup = LocalLookup::Always,
};

constexpr RouteDialect kTradeRoute = {
    .texts = {.hostUnreachable = "不能连接到交易中心!",
              .relayUnreachable = "不能连接到绿色通道!",
              .proxyUnreachable = "不能连接到代理服务器!%d",
              .proxyRefused = "通过代理连接交易主站不成功!",
              .socks4Refused = "通过代理连接行情交易主站不成功!",
              .passwordRefused = "代理服务器用户验证不成功!",
              .relayRefused = nullptr,
              .relaySilent = "代理服务器超时!",
              .lineLost = "接收代理服务器应答信息出错!%d"},
    .httpGreeting = kOwnHttpGreeting,
    .endsRelayGreetingWithNul = true,
    .replyTimeout = 8s,
};

constexpr RouteDialect kTradeProbeRoute = {
    .texts = kProbeTexts,
    .connectTimeout = 5s,
    .replyTimeout = 8s,
};
