// A libFuzzer program for each side's targets: kqv_fuzz_terminal --target=NAME [libFuzzer's flags] [corpus or inputs].
// libFuzzer passes flags that begin with "--" on to its workers and otherwise leaves them alone.
#include "platform/bytes.h"
#include "platform/prompts.h"
#include "tests/fuzz/fuzz_target.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const FuzzTarget* g_target = nullptr;
std::unique_ptr<QTemporaryDir> g_scratch;

const FuzzTarget* FindTarget(const char* name)
{
    for (const auto targets : {CommonTargets(), SideTargets()})
        for (const FuzzTarget& target : targets)
            if (std::strcmp(target.name, name) == 0)
                return &target;
    return nullptr;
}

void ListTargets()
{
    std::fputs("--target=NAME, where NAME is one of:\n", stderr);
    for (const auto targets : {CommonTargets(), SideTargets()})
        for (const FuzzTarget& target : targets)
            std::fprintf(stderr, "  %s\n", target.name);
}

} // namespace

QString FreshDirectory()
{
    QDir folder(g_scratch->path() + "/run");
    folder.removeRecursively();
    folder.mkpath(".");
    return folder.path() + '/';
}

void PlaceInput(const QString& path, QByteArrayView input)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(input.data(), input.size());
}

void InPieces(QByteArrayView input, const std::function<void(QByteArrayView piece)>& take)
{
    ByteReader reader(input);
    const qsizetype length = reader.U8() + 1;
    while (!reader.AtEnd())
        take(reader.Bytes(std::min(length, reader.Remaining())));
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    constexpr char kTargetFlag[] = "--target=";
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], kTargetFlag, sizeof kTargetFlag - 1) == 0)
            g_target = FindTarget((*argv)[i] + sizeof kTargetFlag - 1);
    if (!g_target) {
        ListTargets();
        std::exit(2);
    }
    // Settings, the per-user key and every file that a reader writes stay in the scratch directory.
    g_scratch = std::make_unique<QTemporaryDir>();
    qputenv("HOME", g_scratch->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (g_scratch->path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (g_scratch->path() + "/data").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    static char* appArgv[] = {(*argv)[0], nullptr};
    static QCoreApplication app(appArgc, appArgv);
    // What a reader would ask or tell the user is declined unseen.
    SetPromptHandler([](const Prompt&) { return Button::Cancel; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_target->run(QByteArrayView(data, qsizetype(size)));
    return 0;
}
