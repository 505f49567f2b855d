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

bool IsWithin(uint64_t offset, uint64_t size, qint64 fileSize)
{
    return offset <= uint64_t(fileSize) && size <= uint64_t(fileSize) - offset;
}

} // namespace

SharedObjectProblem CheckSharedObject(QByteArrayView head, qint64 fileSize)
{
    using enum SharedObjectProblem;
    if (fileSize == 0)
        return Empty;
    ByteReader reader(head);
    const auto header = reader.Read<ElfW(Ehdr)>();
    const bool elf = head.size() >= SELFMAG && memcmp(head.data(), ELFMAG, SELFMAG) == 0;
    if (!elf)
        return NotALibrary;
    if (reader.Overran() || fileSize < head.size())
        return Incomplete;
    const unsigned char* ident = header.e_ident;
    if (ident[EI_CLASS] != kClass || ident[EI_DATA] != kByteOrder || header.e_machine != kMachine)
        return OtherMachine;
    if (header.e_type != ET_DYN)
        return NotALibrary;
    if (ident[EI_VERSION] != EV_CURRENT || header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
        header.e_phnum == PN_XNUM || header.e_phoff > uint64_t(head.size()))
        return Incomplete;
    ByteReader programHeaders = ByteReader(head).At(qsizetype(header.e_phoff));
    bool loads = false;
    for (int n = 0; n < header.e_phnum; ++n) {
        const auto segment = programHeaders.Read<ElfW(Phdr)>();
        if (programHeaders.Overran() || !IsWithin(segment.p_offset, segment.p_filesz, fileSize))
            return Incomplete;
        loads = loads || segment.p_type == PT_LOAD;
    }
    return loads ? None : Incomplete;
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
    return CheckSharedObject(head, file.size());
}

bool IsWholeSharedObjectFile(const QString& path)
{
    return CheckSharedObjectFile(path) == SharedObjectProblem::None;
}
