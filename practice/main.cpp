// kqv-practice: every practice server in one process, until it is ended.

#include "libs/info_client/info_client.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "practice/information.h"
#include "practice/servers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using practice::MarketOptions;

// When the real exchanges are closed: a whole morning to look at, and most of the afternoon to come.
const QTime kPracticeTime(13, 5);

int Fail(const QString& reason)
{
    std::fprintf(stderr, "kqv-practice: %s\n", qUtf8Printable(reason));
    return EXIT_FAILURE;
}

// The options' own help, in the words of the rest of the system.
void PrintHelp(const QList<QCommandLineOption>& options)
{
    std::puts("用法: kqv-practice --home 目录 [选项...]\n"
              "在本机回环地址的空闲端口上提供模拟的行情、资讯和交易中心,直到被结束。\n");
    for (const QCommandLineOption& option : options) {
        QStringList names;
        for (const QString& name : option.names())
            names << (name.size() == 1 ? "-" : "--") + name;
        QString usage = names.join(", ");
        if (!option.valueName().isEmpty())
            usage += " " + option.valueName();
        // A Chinese character takes two columns of a terminal.
        constexpr qsizetype kColumns = 22;
        const qsizetype wide = std::ranges::count_if(usage, [](QChar c) { return c.unicode() >= 0x2E80; });
        std::printf("  %s%s%s\n", qUtf8Printable(usage),
                    qUtf8Printable(QString(std::max<qsizetype>(1, kColumns - usage.size() - wide), ' ')),
                    qUtf8Printable(option.description()));
    }
}

// What is wrong with arguments that the parser refused.
QString ParseFailure(const QCommandLineParser& parser, const QStringList& arguments,
                     const QList<QCommandLineOption>& options)
{
    if (!parser.unknownOptionNames().isEmpty())
        return "没有这个选项: " + parser.unknownOptionNames().first();
    for (const QString& argument : arguments.mid(1)) {
        const QString name = argument.section('=', 0, 0).remove(QRegularExpression("^-+"));
        for (const QCommandLineOption& option : options) {
            if (option.names().contains(name) && option.valueName().isEmpty() && argument.contains('='))
                return "选项 " + argument.section('=', 0, 0) + " 不带值";
        }
    }
    // Otherwise a value is missing, which can only be after the last option.
    return arguments.last() + " 后面缺少它的值";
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

// Ends the servers once no program holds the file: each holds a shared lock on it while it runs, and the servers can
// then lock it alone. The lock stays theirs until they have ended, so that a start that finds it taken knows they are
// ending.
bool EndWhenNoLongerHeld(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [descriptor] {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            QCoreApplication::quit();
    });
    poll->start(std::chrono::milliseconds(200));
    return true;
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
    const QList<QCommandLineOption> known{
        {"home", "安装目录,各服务器的地址写进它的 connect.cfg", "目录"},
        {"securities", "每个交易所上市的证券数,从 100 到 6000", "个数", QString::number(defaults.securities)},
        {"seed", "同一个种子给出同样的市场", "整数", QString::number(defaults.seed)},
        {"time", "开始时市场的时间;默认是现在,在交易时间以外则是 13:05", "HH:MM"},
        {"verify", "行情主站要求交易验证"},
        {"upgrade", "行情主站通告终端有新版本"},
        {"while-held", "只在有程序共享锁定这个文件时运行,没有了就结束", "文件"},
        {{"help", "h"}, "显示这些说明"},
    };
    QCommandLineParser parser;
    parser.addOptions(known);
    if (!parser.parse(QCoreApplication::arguments()))
        return Fail(ParseFailure(parser, QCoreApplication::arguments(), known));
    if (parser.isSet("help")) {
        PrintHelp(known);
        return EXIT_SUCCESS;
    }

    const QString home = parser.value("home");
    bool seedIsNumber = false;
    const MarketOptions options{parser.value("securities").toInt(), parser.value("seed").toULongLong(&seedIsNumber)};
    const QTime time = ParseTime(parser.value("time"));
    if (home.isEmpty())
        return Fail("没有用 --home 指明安装目录");
    if (!QDir(home).exists())
        return Fail("没有安装目录 " + home);
    if (options.securities < MarketOptions::kFewestSecurities || options.securities > MarketOptions::kMostSecurities)
        return Fail("--securities 应在 100 到 6000 之间");
    if (!seedIsNumber)
        return Fail("--seed 应是一个整数");
    if (parser.isSet("time") && !time.isValid())
        return Fail("--time 应是 HH:MM 或 HH:MM:SS");

    // What they print after the start goes to a launcher that may have ended before them.
    std::signal(SIGPIPE, SIG_IGN);
    if (parser.isSet("while-held") && !EndWhenNoLongerHeld(parser.value("while-held")))
        return Fail("不能打开 " + parser.value("while-held") + ": " + FileErrorText());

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
        return Fail(servers.Failure());
    if (!practice::WriteInformation(servers.Prices(), home))
        return Fail("不能写入资讯目录 " + JoinPath(home, kInfoFolder) + ": " + FileErrorText());

    PrintAccounts(servers.Centre());
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
