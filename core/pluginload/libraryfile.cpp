/*
 * Checks by reading alone that a file is a 64-bit ELF library whose header tables and loadable
 * segments end within the file. On failure the reason is written through the pointer, which must
 * not be null.
 */
#include "libraryfile.h"

#include "regularfile.h"

#include <QFile>

#include <cstring>

#include <elf.h>
#include <unistd.h>

namespace kelvo {
namespace {
// pread() may deliver less than asked, so it repeats until all is there; the end of the file
// counts as failure.
bool readAt(int fd, qint64 offset, void* data, size_t length)
{
    size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(
            fd, static_cast<char*>(data) + got, length - got, off_t(offset + qint64(got)));
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

// Subtracts instead of adding, so a huge offset or length cannot wrap round: offset 100, length
// 50, size 120 compares 50 with 20.
bool within(quint64 offset, quint64 length, quint64 size)
{
    return offset <= size && length <= size - offset;
}
}

bool checkLibraryFile(const QString& path, QString* reason)
{
    RegularFile file;
    if (!file.open(QFile::encodeName(path), reason))
        return false;
    const quint64 size = quint64(file.size());
    Elf64_Ehdr header;
    if (size < sizeof header || !readAt(file.fd(), 0, &header, sizeof header)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64) {
        *reason = QStringLiteral("not a 64-bit ELF library");
        return false;
    }
    const auto cut = [reason] {
        *reason = QStringLiteral("the library is cut short (incomplete or damaged)");
        return false;
    };
    // The table is read as Elf64_Phdr entries, so the entry size must match exactly.
    if (header.e_phentsize != sizeof(Elf64_Phdr)
        || !within(header.e_phoff, quint64(header.e_phnum) * sizeof(Elf64_Phdr), size)
        || (header.e_shnum > 0
            && !within(header.e_shoff, quint64(header.e_shnum) * header.e_shentsize, size)))
        return cut();
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr part;
        if (!readAt(
                file.fd(), qint64(header.e_phoff + quint64(i) * sizeof part), &part, sizeof part))
            return cut();
        if (part.p_type == PT_LOAD && !within(part.p_offset, part.p_filesz, size))
            return cut();
    }
    return true;
}
}
