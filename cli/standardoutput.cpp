#include "standardoutput.h"

#include "atomicfilewriter.h"

#include <cerrno>
#include <cstring>

namespace StandardOutput {
bool isNamed(const QString& fileName)
{
    return fileName == QLatin1String("-");
}

bool write(const QString& fileName, const QByteArray& bytes, FILE* out, QString* error)
{
    if (!isNamed(fileName))
        return kelvo::writeFileAtomically(fileName, bytes, error);
    // A full disk behind a redirection is a failed write like any other.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) != size_t(bytes.size())
        || std::fflush(out) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
}
