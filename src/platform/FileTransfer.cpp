#include "platform/FileTransfer.h"

#include "platform/NativePath.h"
#include "platform/PathParts.h"
#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using PathParts::FolderOf;
using PathParts::NameOf;

// File names are bytes: names that are not UTF-8 survive the round trip.
QByteArray Enc(const QString& path)
{
    return NativePath::Encode(path);
}

TFileOpResult Success(const QString& path, bool unchanged = false)
{
    TFileOpResult r;
    r.Ok = true;
    r.Unchanged = unchanged;
    r.Path = path;
    return r;
}


// A rename is durable only once its folder is flushed.
void SyncFolder(const QString& folder)
{
    const TUniqueFd fd(::open(Enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0)
        ::fsync(fd.Get());
}

// Gives `from` the name `to` unless `to` exists. 0 or an errno value.
int RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray a = Enc(from);
    const QByteArray b = Enc(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the flag: a hard link is taken just as exclusively.
    if (::link(a.constData(), b.constData()) != 0)
        return errno;
    if (::unlink(a.constData()) != 0) {
        const int error = errno;
        ::unlink(b.constData());
        return error;
    }
    return 0;
}

// Copies everything from in to out. 0, or an errno value with *reading telling
// which side failed.
int CopyContent(int in, int out, bool* reading)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        *reading = true;
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        *reading = false;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

// Writes a copy of source (content, permissions, times) into a new hidden
// file in folder and flushes it. 0 and the copy's path, or an errno value and
// the path that failed; nothing is left behind on failure.
int WriteTempCopy(const QString& source, const QString& folder, QString* temp, QString* failed)
{
    // Non-blocking so that a FIFO named like a picture cannot hang the window.
    const TUniqueFd in(::open(Enc(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (in.Get() < 0 || ::fstat(in.Get(), &st) != 0) {
        *failed = source;
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        *failed = source;
        return EINVAL;
    }
    QByteArray name = Enc(PathParts::Join(folder, QStringLiteral(".zorvin-XXXXXX")));
    const int out = ::mkostemp(name.data(), O_CLOEXEC);
    if (out < 0) {
        *failed = folder;
        return errno;
    }
    bool reading = false;
    int error = CopyContent(in.Get(), out, &reading);
    if (!error && ::fchmod(out, st.st_mode & 07777) != 0)
        error = errno;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (!error && ::futimens(out, times) != 0)
        error = errno;
    if (!error && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(name.constData());
        *failed = (reading && error != ENOSPC) ? source : folder;
        return error;
    }
    *temp = NativePath::Decode(name);
    return 0;
}

// Names tried in turn for the file: the wanted one, then (when renaming)
// "name (2).ext" and on.
QString Candidate(const QString& wanted, TCollision mode, int attempt)
{
    return (mode == TCollision::Rename) ? CollisionName(wanted, attempt + 1) : wanted;
}

constexpr int MaxAttempts = 10000;

// Names `from` into folder under the wanted name or, when renaming, the first
// free candidate. 0 and the final path, or an errno value.
int Publish(const QString& from, const QString& folder, const QString& wanted, TCollision mode, QString* final)
{
    if (mode == TCollision::Replace) {
        *final = PathParts::Join(folder, wanted);
        return ::rename(Enc(from).constData(), Enc(*final).constData()) == 0 ? 0 : errno;
    }
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        *final = PathParts::Join(folder, Candidate(wanted, mode, attempt));
        const int error = RenameNoReplace(from, *final);
        if (error != EEXIST || mode != TCollision::Rename)
            return error;
    }
    return EEXIST;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

TFileOpResult Place(const QString& source, const QString& folder, const QString& wanted, bool move,
                    TCollision mode)
{
    struct stat src {};
    if (::stat(Enc(source).constData(), &src) != 0)
        return FileOpFailure(source, errno);
    if (!S_ISREG(src.st_mode))
        return FileOpFailure(source, S_ISDIR(src.st_mode) ? EISDIR : EINVAL);
    struct stat dir {};
    if (::stat(Enc(folder).constData(), &dir) != 0)
        return FileOpFailure(folder, errno);
    if (!S_ISDIR(dir.st_mode))
        return FileOpFailure(folder, ENOTDIR);

    const QString target = PathParts::Join(folder, wanted);
    struct stat old {};
    const bool taken = ::lstat(Enc(target).constData(), &old) == 0;
    struct stat resolved {};
    if (taken && ::stat(Enc(target).constData(), &resolved) == 0 && SameFile(resolved, src)) {
        // The file already is the target: replacing it by itself or moving
        // it into its own folder leaves it alone; a renamed copy is made.
        if (move || mode == TCollision::Replace)
            return Success(target, true);
        if (mode == TCollision::Fail)
            return FileOpFailure(target, EEXIST);
    }
    if (taken && mode == TCollision::Replace && S_ISDIR(old.st_mode))
        return FileOpFailure(target, EISDIR);  // a folder is never replaced
    if (taken && mode == TCollision::Fail)
        return FileOpFailure(target, EEXIST);

    QString final;
    if (move) {
        // The same file system: one atomic rename. No content moves, so a
        // crash leaves the file under one name or the other; no flush is
        // needed (and flushing would cost the window 10-20 ms).
        const int error = Publish(source, folder, wanted, mode, &final);
        if (error == 0)
            return Success(final);
        if (error != EXDEV)
            return FileOpFailure(error == EEXIST ? final : source, error);
        // The source must be removable before anything is copied.
        if (::access(Enc(FolderOf(source)).constData(), W_OK) != 0)
            return FileOpFailure(source, errno);
    }

    QString temp, failed;
    if (const int error = WriteTempCopy(source, folder, &temp, &failed))
        return FileOpFailure(failed, error);
    if (const int error = Publish(temp, folder, wanted, mode, &final)) {
        ::unlink(Enc(temp).constData());
        return FileOpFailure(final, error);
    }
    SyncFolder(folder);
    if (move) {
        if (::unlink(Enc(source).constData()) != 0) {
            // Keep one copy in place: the source stays, a fresh copy goes.
            const int error = errno;
            if (mode != TCollision::Replace)
                ::unlink(Enc(final).constData());
            return FileOpFailure(source, error);
        }
        SyncFolder(FolderOf(source));
    }
    return Success(final);
}

} // namespace

TFileOpResult FileOpFailure(const QString& path, int error)
{
    TFileOpResult r;
    r.FailedPath = path;
    r.Error = SystemReason(error);
    r.ErrorCode = error;
    return r;
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString CollisionName(const QString& name, int n)
{
    if (n < 2)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype cut = dot > 0 ? dot : name.size();
    return name.left(cut) + QStringLiteral(" (%1)").arg(n) + name.mid(cut);
}

TFileOpResult TransferFile(const QString& source, const QString& destFolder, bool move, TCollision mode)
{
    return Place(source, destFolder, NameOf(source), move, mode);
}

TFileOpResult MoveFileTo(const QString& source, const QString& target)
{
    return Place(source, FolderOf(target), NameOf(target), true, TCollision::Fail);
}

TFileOpResult RenameFileTo(const QString& source, const QString& target)
{
    if (const int error = RenameNoReplace(source, target))
        return FileOpFailure(error == EEXIST ? target : source, error);
    SyncFolder(FolderOf(target));
    return Success(target);
}
