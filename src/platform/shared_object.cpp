#include "platform/shared_object.h"

#include "platform/bytes.h"
#include "platform/files.h"

#include <QFile>

#include <cstring>

#include <elf.h>
#include <link.h>

namespace {

// The program headers follow the 64-byte header; a few dozen of them take two kilobytes.
constexpr qint64 kHeadSize = 64 * 1024;

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#else
#error "Name this processor's ELF machine"
#endif

constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// Beyond it a dynamic section is not read: a library's takes a few hundred bytes.
constexpr qint64 kLongestDynamicSection = 64 * 1024;

bool IsWithin(uint64_t offset, uint64_t size, qint64 fileSize)
{
    return offset <= uint64_t(fileSize) && size <= uint64_t(fileSize) - offset;
}

struct elf_layout {
    SharedObjectProblem problem;
    uint64_t dynamicOffset = 0, dynamicSize = 0; // of the dynamic segment, when there is one
};

elf_layout Inspect(QByteArrayView head, qint64 fileSize)
{
    using enum SharedObjectProblem;
    if (fileSize == 0)
        return {Empty};
    ByteReader reader(head);
    const auto header = reader.Read<ElfW(Ehdr)>();
    const bool elf = head.size() >= SELFMAG && memcmp(head.data(), ELFMAG, SELFMAG) == 0;
    if (!elf)
        return {NotALibrary};
    if (reader.Overran() || fileSize < head.size())
        return {Incomplete};
    const unsigned char* ident = header.e_ident;
    if (ident[EI_CLASS] != kClass || ident[EI_DATA] != kByteOrder || header.e_machine != kMachine)
        return {OtherMachine};
    if (header.e_type == ET_EXEC)
        return {Program};
    if (header.e_type != ET_DYN)
        return {NotALibrary};
    if (ident[EI_VERSION] != EV_CURRENT || header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
        header.e_phnum == PN_XNUM || header.e_phoff > uint64_t(head.size()))
        return {Incomplete};
    ByteReader programHeaders = ByteReader(head).At(qsizetype(header.e_phoff));
    elf_layout layout{Incomplete};
    for (int n = 0; n < header.e_phnum; ++n) {
        const auto segment = programHeaders.Read<ElfW(Phdr)>();
        if (programHeaders.Overran() || !IsWithin(segment.p_offset, segment.p_filesz, fileSize))
            return {Incomplete};
        if (segment.p_type == PT_LOAD)
            layout.problem = None;
        if (segment.p_type == PT_DYNAMIC)
            layout.dynamicOffset = segment.p_offset, layout.dynamicSize = segment.p_filesz;
    }
    return layout;
}

// The loader refuses a position-independent program, which says what it is among the flags of its dynamic section.
bool IsProgram(QByteArrayView dynamicSection)
{
    ByteReader entries(dynamicSection);
    for (auto entry = entries.Read<ElfW(Dyn)>(); !entries.Overran() && entry.d_tag != DT_NULL;
         entry = entries.Read<ElfW(Dyn)>()) {
        if (entry.d_tag == DT_FLAGS_1)
            return (entry.d_un.d_val & DF_1_PIE) != 0;
    }
    return false;
}

SharedObjectProblem ProblemOf(const elf_layout& layout, QByteArrayView dynamicSection)
{
    return layout.problem == SharedObjectProblem::None && IsProgram(dynamicSection) ? SharedObjectProblem::Program
                                                                                    : layout.problem;
}

} // namespace

SharedObjectProblem CheckSharedObject(QByteArrayView head, qint64 fileSize)
{
    const elf_layout layout = Inspect(head, fileSize);
    const bool inHead = IsWithin(layout.dynamicOffset, layout.dynamicSize, head.size());
    return ProblemOf(layout, inHead ? head.sliced(qsizetype(layout.dynamicOffset), qsizetype(layout.dynamicSize))
                                    : QByteArrayView());
}

bool IsWholeSharedObject(QByteArrayView head, qint64 fileSize)
{
    return CheckSharedObject(head, fileSize) == SharedObjectProblem::None;
}

SharedObjectProblem CheckSharedObjectFile(const QString& path)
{
    QFile file;
    if (!OpenToRead(file, path))
        return SharedObjectProblem::Unreadable;
    const QByteArray head = file.read(kHeadSize);
    const elf_layout layout = Inspect(head, file.size());
    QByteArray dynamicSection;
    if (layout.dynamicSize > 0 && file.seek(qint64(layout.dynamicOffset)))
        dynamicSection = file.read(std::min(qint64(layout.dynamicSize), kLongestDynamicSection));
    return ProblemOf(layout, dynamicSection);
}

bool IsWholeSharedObjectFile(const QString& path)
{
    return CheckSharedObjectFile(path) == SharedObjectProblem::None;
}
