#include "platform/shared_object.h"

#include "platform/desktop.h"
#include "platform/files.h"
#include "support/environment.h"

#include <QCoreApplication>

#include <elf.h>

namespace {

QByteArray Library()
{
    return ReadFile(BuiltFile("webpane.so")).value_or(QByteArray());
}

QByteArray Changed(QByteArray bytes, qsizetype offset, char value)
{
    bytes[offset] = value;
    return bytes;
}

} // namespace

TEST(SharedObject, OnlyAWholeLibraryOfThisMachinePasses)
{
    const QByteArray whole = Library();
    ASSERT_GT(whole.size(), 4096);
    using enum SharedObjectProblem;
    const struct {
        const char* what;
        QByteArray bytes;
        SharedObjectProblem problem;
    } cases[] = {
        {"whole", whole, None},
        {"half copied", whole.left(3000), Incomplete},
        {"cut in its code", whole.left(16 * 1024), Incomplete},
        {"cut in its header", whole.left(20), Incomplete},
        {"empty", {}, Empty},
        {"a renamed text", "[Plugin]\r\nName=breakout\r\n", NotALibrary},
        {"another processor", Changed(whole, offsetof(Elf64_Ehdr, e_machine), char(EM_AARCH64)), OtherMachine},
        {"another class", Changed(whole, EI_CLASS, ELFCLASS32), OtherMachine},
        {"a relocatable object", Changed(whole, offsetof(Elf64_Ehdr, e_type), ET_REL), NotALibrary},
        {"a program at a fixed address", Changed(whole, offsetof(Elf64_Ehdr, e_type), ET_EXEC), Program},
        {"program headers past the end", Changed(whole, offsetof(Elf64_Ehdr, e_phnum) + 1, 0x7f), Incomplete},
    };
    for (const auto& [what, bytes, problem] : cases) {
        EXPECT_EQ(CheckSharedObject(bytes, bytes.size()), problem) << what;
        EXPECT_EQ(IsWholeSharedObject(bytes, bytes.size()), bytes == whole) << what;
    }
    // A head that claims a longer file than there is.
    EXPECT_FALSE(IsWholeSharedObject(whole.left(3000), 2000));

    // A position-independent program says what it is in its dynamic section, which lies beyond the head.
    const QByteArray program = ReadFile(QCoreApplication::applicationFilePath()).value_or(QByteArray());
    EXPECT_EQ(CheckSharedObject(program, program.size()), Program);
    EXPECT_EQ(CheckSharedObjectFile(QCoreApplication::applicationFilePath()), Program);
    EXPECT_EQ(CheckSharedObjectFile(BuiltFile("webpane.so")), None);
}

TEST(SharedObject, AModuleLoadsNoFileThatIsNotWhole)
{
    const QByteArray whole = Library();
    for (const QByteArray& bytes : {whole.left(3000), QByteArray(), QByteArray("text\r\n")}) {
        ASSERT_TRUE(SaveFile(TestDirectory() + "broken.so", bytes));
        const Module module(TestDirectory() + "broken.so");
        EXPECT_FALSE(module.IsLoaded());
        EXPECT_TRUE(module.Error().contains("不是完整的本机程序库")) << module.Error();
    }
    ASSERT_TRUE(SaveFile(TestDirectory() + "whole.so", whole));
    EXPECT_TRUE(Module(TestDirectory() + "whole.so").IsLoaded());
}
