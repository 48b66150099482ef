#pragma once

// A small tmpfs mounted for one test: a second file system (moves across
// devices, a trash of its own), a full disk (a tiny size) and a read-only
// file system (remounted read-only; root passes permission checks, but not
// this). Mounting needs root or a mount namespace; Mount() says why it
// failed so that the test can skip with that reason.

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class TTestMount {
public:
    TTestMount() = default;
    ~TTestMount()
    {
        if (Mounted)
            ::umount2(QFile::encodeName(Path).constData(), MNT_DETACH);
    }
    TTestMount(const TTestMount&) = delete;
    TTestMount& operator=(const TTestMount&) = delete;

    // Mounts a tmpfs of sizeKib at path (made if missing). Empty on success,
    // else the reason.
    QString Mount(const QString& path, int sizeKib)
    {
        Path = path;
        QDir().mkpath(path);
        const QByteArray options = "size=" + QByteArray::number(sizeKib) + "k,mode=0777";
        if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) != 0)
            return QStringLiteral("cannot mount a tmpfs here (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        Mounted = true;
        return QString();
    }

    bool RemountReadOnly()
    {
        return ::mount(nullptr, QFile::encodeName(Path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QString Path;
    bool Mounted = false;
};
