#include "platform/TrashCan.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "platform/NativePath.h"
#include "platform/PathParts.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using PathParts::FolderOf;
using PathParts::Join;

QByteArray Enc(const QString& path)
{
    return NativePath::Encode(path);
}

// The folder with every link resolved; empty when it cannot be resolved.
QString RealFolder(const QString& folder)
{
    char* real = ::realpath(Enc(folder).constData(), nullptr);
    if (!real)
        return QString();
    const QString path = NativePath::Decode(QByteArray(real));
    ::free(real);
    return path;
}

int MakeFolder(const QString& path)
{
    if (::mkdir(Enc(path).constData(), 0700) == 0 || errno == EEXIST)
        return 0;
    return errno;
}

// The trash folder with its files/ and info/. 0 or an errno value.
int MakeTrash(const QString& trash)
{
    for (const QString& path : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        if (const int error = MakeFolder(path))
            return error;
    }
    return 0;
}

// A trash on a shared file system must be a real folder of ours: a link or
// another user's folder could send our files elsewhere.
bool OwnedFolder(const QString& path, uid_t uid, dev_t dev)
{
    struct stat st {};
    return ::lstat(Enc(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid
        && st.st_dev == dev;
}

// The top folder of the file system holding path (its mount point).
QString MountTop(const QString& path, dev_t dev)
{
    QString dir = FolderOf(path);
    while (dir != QLatin1String("/")) {
        const QString parent = FolderOf(dir);
        struct stat st {};
        if (parent == dir || ::stat(Enc(parent).constData(), &st) != 0 || st.st_dev != dev)
            break;
        dir = parent;
    }
    return dir;
}

// $topdir/.Trash/$uid when an administrator made .Trash (a real folder with
// the sticky bit), else $topdir/.Trash-$uid; empty when neither will do.
QString TopTrash(const QString& top, uid_t uid, dev_t dev)
{
    const QString id = QString::number(uid);
    const QString shared = Join(top, QStringLiteral(".Trash"));
    struct stat st {};
    if (::lstat(Enc(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = Join(shared, id);
        if (MakeTrash(mine) == 0 && OwnedFolder(mine, uid, dev))
            return mine;
    }
    const QString own = Join(top, QStringLiteral(".Trash-") + id);
    if (MakeTrash(own) == 0 && OwnedFolder(own, uid, dev))
        return own;
    return QString();
}

// Creates the info file exclusively: its name reserves the trash name.
int WriteInfo(const QString& path, const QByteArray& content)
{
    const int fd = ::open(Enc(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = 0;
    for (qsizetype done = 0; done < content.size() && !error;) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += n;
    }
    // Not flushed: the file itself only changes its name, and a lost info
    // file after a crash leaves the file in files/, never deleted.
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error)
        ::unlink(Enc(path).constData());
    return error;
}

constexpr int MaxAttempts = 10000;

} // namespace

QString HomeTrashFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return Join(QDir::cleanPath(data), QStringLiteral("Trash"));
}

TFileOpResult MoveToTrash(const QString& path, TTrashedFile* item)
{
    const QString given = QFileInfo(path).absoluteFilePath();
    struct stat st {};
    if (::lstat(Enc(given).constData(), &st) != 0)
        return FileOpFailure(given, errno);
    if (S_ISDIR(st.st_mode))
        return FileOpFailure(given, EISDIR);
    // The real folder decides the file system; the given path is where undo
    // puts the file back.
    const QString name = QFileInfo(given).fileName();
    const QString folder = RealFolder(FolderOf(given));
    const QString real = Join(folder.isEmpty() ? FolderOf(given) : folder, name);
    const uid_t uid = ::geteuid();

    const QString home = HomeTrashFolder();
    QDir().mkpath(FolderOf(home));
    int homeError = MakeTrash(home);
    struct stat hs {};
    if (!homeError && ::stat(Enc(home).constData(), &hs) != 0)
        homeError = errno;

    QString trash;
    QString recorded = real;  // absolute for the home trash, relative to its top elsewhere
    if (!homeError && hs.st_dev == st.st_dev) {
        trash = home;
    } else {
        const QString top = MountTop(real, st.st_dev);
        trash = TopTrash(top, uid, st.st_dev);
        if (!trash.isEmpty())
            recorded = real.mid(top.size() + (top == QLatin1String("/") ? 0 : 1));
        else if (!homeError)
            trash = home;  // by copy: MoveFileTo crosses file systems
        else
            return FileOpFailure(home, homeError);
    }

    // The path's bytes, percent-encoded as in a URL.
    const QByteArray content = "[Trash Info]\nPath=" + Enc(recorded).toPercentEncoding("/")
        + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "\n";
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        const QString slot = CollisionName(name, attempt);
        const QString infoPath = trash + QStringLiteral("/info/") + slot + QStringLiteral(".trashinfo");
        const QString filesPath = trash + QStringLiteral("/files/") + slot;
        const int error = WriteInfo(infoPath, content);
        if (error == EEXIST)
            continue;
        if (error)
            return FileOpFailure(infoPath, error);
        TFileOpResult moved = MoveFileTo(real, filesPath);
        if (!moved.Ok) {
            ::unlink(Enc(infoPath).constData());
            if (moved.ErrorCode == EEXIST && moved.FailedPath == filesPath)
                continue;
            return FileOpFailure(moved.FailedPath == filesPath ? given : moved.FailedPath, moved.ErrorCode);
        }
        // Make sure of where the file went before calling it trashed.
        struct stat check {};
        if (::lstat(Enc(filesPath).constData(), &check) != 0 || ::lstat(Enc(real).constData(), &check) == 0)
            return FileOpFailure(given, EIO);
        if (item)
            *item = {given, filesPath, infoPath};
        moved.Path = filesPath;
        return moved;
    }
    return FileOpFailure(trash, EEXIST);
}

TFileOpResult RestoreFromTrash(const TTrashedFile& item)
{
    TFileOpResult r = MoveFileTo(item.FilesPath, item.OriginalPath);
    if (r.Ok)
        ::unlink(Enc(item.InfoPath).constData());
    return r;
}
