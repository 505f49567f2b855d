// kqv-practice: every practice server in one process, until it is ended.

#include "practice/information.h"
#include "practice/servers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

using practice::MarketOptions;

// When the real exchanges are closed: a whole morning to look at, and most of the afternoon to come.
const QTime kPracticeTime(13, 5);

int Fail(const QString& reason)
{
    std::fprintf(stderr, "kqv-practice: %s\n", qUtf8Printable(reason));
    return EXIT_FAILURE;
}

QTime ParseTime(const QString& text)
{
    return QTime::fromString(text, text.count(':') == 2 ? "h:mm:ss" : "h:mm");
}

void PrintAccounts(practice::TradingCentre& centre)
{
    for (const practice::centre::Customer& customer : centre.Customers()) {
        std::printf("模拟资金帐号 %s (%s)  交易密码 %s  资金密码 %s\n", qUtf8Printable(customer.Account()),
                    qUtf8Printable(customer.name), qUtf8Printable(customer.tradePassword),
                    qUtf8Printable(customer.fundPassword));
    }
}

const practice::Upgrade kNewerVersion{
    .version = 9.99F,
    .title = "新版本9.99已经发布",
    .text = "新版本改进了行情刷新和画线工具。\r\n请到 https://example.com/download 下载。",
};

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const MarketOptions defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription("Serves a simulated market on free loopback ports.");
    parser.addHelpOption();
    parser.addOptions({
        {"home", "The installation whose connect.cfg is to name the servers.", "DIR"},
        {"securities", "How many each exchange lists, from 100 to 6000.", "N", QString::number(defaults.securities)},
        {"seed", "The same seed gives the same market.", "N", QString::number(defaults.seed)},
        {"time", "The market's time at the start. By default the real one, or 13:05 outside trading hours.", "HH:MM"},
        {"verify", "The quote servers demand a trading verification."},
        {"upgrade", "The quote servers announce a newer version of the terminal."},
    });
    parser.process(application);

    const QString home = parser.value("home");
    bool seedIsNumber = false;
    const MarketOptions options{parser.value("securities").toInt(), parser.value("seed").toULongLong(&seedIsNumber)};
    const QTime time = ParseTime(parser.value("time"));
    if (home.isEmpty() || !QDir(home).exists())
        return Fail("--home must name an existing directory");
    if (options.securities < MarketOptions::kFewestSecurities || options.securities > MarketOptions::kMostSecurities)
        return Fail("--securities must be from 100 to 6000");
    if (!seedIsNumber)
        return Fail("--seed must be a whole number");
    if (parser.isSet("time") && !time.isValid())
        return Fail("--time must be HH:MM or HH:MM:SS");

    practice::Servers servers(options);
    for (practice::QuoteServer* quotes : {&servers.Quotes(), &servers.SecondQuotes()}) {
        quotes->Settings().demandsVerification = parser.isSet("verify");
        if (parser.isSet("upgrade"))
            quotes->Settings().upgrade = kNewerVersion;
    }
    if (time.isValid())
        servers.Prices().SetTime(time);
    else if (!practice::Hours().IsOpenAt(servers.Prices().Now().second))
        servers.Prices().SetTime(kPracticeTime);
    if (!servers.Start(home))
        return Fail("cannot listen on loopback, or cannot write connect.cfg in " + home);
    if (!practice::WriteInformation(servers.Prices(), home))
        return Fail("cannot write the information folder in " + home);

    PrintAccounts(servers.Centre());
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
