/*
 * Copies a file's first bytes, up to a limit, into a fresh array, either through a QFile or
 * through raw POSIX calls, and opens only regular files without waiting on FIFOs. Both readers
 * advise huge pages on the array before filling it, and keep whatever was read when the file comes
 * up short.
 */
#include "decode/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/NativePath.h"

void AdviseHugePages(void* data, size_t size)
{
    constexpr uintptr_t Block = uintptr_t(2) << 20;
    // Buffers under four blocks (8 MiB) are skipped.
    if (!data || size < 4 * Block)
        return;
    // Rounds the start up and the end down to 2 MiB boundaries: 8 MiB at 1 MiB advises 2 MiB to 8
    // MiB, three blocks.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + Block - 1) & ~(Block - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(Block - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // advice only
}

QByteArray ReadFileBytes(QFile& file, int64_t limit)
{
    // A size or limit of zero or less gives an empty array.
    const int64_t size = std::min<int64_t>(file.size(), limit);
    if (size <= 0 || !file.seek(0))
        return QByteArray();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    AdviseHugePages(bytes.data(), size_t(size));
    int64_t done = 0;
    while (done < size) {
        const int64_t got = file.read(bytes.data() + done, size - done);
        if (got <= 0)
            break;  // the file shrank under us: decode what is there
        done += got;
    }
    // Keeps only the bytes actually read, so a short read shrinks the array.
    bytes.truncate(qsizetype(done));
    return bytes;
}

QByteArray ReadPlainFile(const QByteArray& nativePath, int64_t limit, bool* opened)
{
    if (opened)
        *opened = false;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes;
    struct stat st;
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Opened is true for any regular file, even an empty one, which still returns an empty array.
    if (opened)
        *opened = plain;
    if (plain && st.st_size > 0) {
        const int64_t size = std::min<int64_t>(st.st_size, limit);
        bytes.resize(qsizetype(size));
        AdviseHugePages(bytes.data(), size_t(size));
        int64_t done = 0;
        while (done < size) {
            const ssize_t got = ::read(fd, bytes.data() + done, size_t(size - done));
            // A read interrupted by a signal is retried, not taken as the end.
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;  // the file shrank under us: decode what is there
            done += got;
        }
        bytes.truncate(qsizetype(done));
    }
    ::close(fd);
    return bytes;
}

std::unique_ptr<QFile> OpenPlainFile(const QString& path)
{
    const int fd = ::open(NativePath::Encode(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st;
    auto file = std::make_unique<QFile>();
    // On failure the descriptor is closed here; once open, the QFile owns and closes it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}
