/*
 * Reads a whole file into memory only when the opened descriptor is a regular file of at most
 * maxBytes, and otherwise returns the refusal with its errno. Read opens without blocking, checks
 * kind and size on the descriptor, then hands it to ReadUpTo, which grows its buffer and refuses
 * once the content passes the limit. RefusalText words a refusal as the system does.
 */
#include "platform/BoundedFileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/NativePath.h"
#include "platform/UniqueFd.h"

namespace BoundedFile {

namespace {

TReadResult Refused(TRefusal why, int error = 0)
{
    TReadResult result;
    result.Refusal = why;
    result.Errno = error;
    return result;
}

// Reads until the end, or one byte past maxBytes to tell a file that grew.
TReadResult ReadUpTo(int fd, int64_t maxBytes, int64_t expected)
{
    QByteArray bytes;
    // One byte more than expected, so a read that fills it shows the file grew: expected 100,
    // limit 1000 gives 101 bytes.
    bytes.resize(qsizetype(std::min(expected, maxBytes) + 1));
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                return Refused(TRefusal::TooLarge);
            // Doubling plus 4096, capped at maxBytes + 1: from 101 filled with limit 1000 the
            // buffer becomes 1001, so one byte past the limit is the most ever read.
            bytes.resize(qsizetype(std::min<int64_t>(maxBytes + 1, int64_t(filled) * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Refused(TRefusal::Unreadable, errno);
        if (n == 0)
            break;
        filled += n;
    }
    // The last read can end the file with the extra byte filled, which the check at the loop's top
    // did not see.
    if (filled > maxBytes)
        return Refused(TRefusal::TooLarge);
    bytes.resize(filled);
    TReadResult result;
    result.Bytes = std::move(bytes);
    return result;
}

} // namespace

TReadResult Read(const QString& path, int64_t maxBytes)
{
    if (path.isEmpty())
        return Refused(TRefusal::Missing);
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer; the
    // kind is looked at on the opened descriptor, so nothing can be swapped
    // in between.
    const int fd = ::open(NativePath::Encode(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Refused(errno == ENOENT || errno == ENOTDIR ? TRefusal::Missing : TRefusal::Unreadable, errno);
    const TUniqueFd file(fd);
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return Refused(TRefusal::Unreadable, errno);
    if (!S_ISREG(info.st_mode))
        return Refused(TRefusal::NotRegular);
    // Refused before reading when the size at opening already exceeds the limit.
    if (info.st_size > maxBytes)
        return Refused(TRefusal::TooLarge);
    return ReadUpTo(fd, maxBytes, info.st_size);
}

QString RefusalText(const TReadResult& result)
{
    switch (result.Refusal) {
    case TRefusal::NotRegular:
        return QStringLiteral("not a regular file");
    case TRefusal::TooLarge:
        return QString::fromLocal8Bit(::strerror(EFBIG));
    case TRefusal::Missing:
    case TRefusal::Unreadable:
        break;
    }
    // Missing and Unreadable use the recorded errno; without one, ENOENT's text is given.
    return QString::fromLocal8Bit(::strerror(result.Errno ? result.Errno : ENOENT));
}

} // namespace BoundedFile
