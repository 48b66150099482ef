#pragma once

// A user of a desktop in a temporary folder: XDG_CONFIG_HOME and
// XDG_DATA_HOME inside it, a mimeapps.list written by another program (a
// comment, another application as the JPEG default, other sections) and
// that application's desktop entry, and the program's folder for the
// backup. xdg-mime reads the same files as desktops do.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "TestFiles.h"
#include "shellops/uAssociate.h"

struct TAssocSandbox {
    static inline const QByteArray MimeApps = "# kept by hand\n"
                                              "[Added Associations]\n"
                                              "image/jpeg=other.desktop;\n"
                                              "\n"
                                              "[Default Applications]\n"
                                              "text/plain=editor.desktop;\n"
                                              "image/jpeg=other.desktop;\n"
                                              "\n"
                                              "[Removed Associations]\n"
                                              "image/png=other.desktop;\n";

    QTemporaryDir Dir;
    TAssocFiles Files;

    explicit TAssocSandbox(bool withMimeApps = true)
    {
        const QString root = Dir.path();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
        // xdg-mime asks the running desktop's own tool when it knows one.
        for (const char* name : { "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX" })
            qunsetenv(name);
        QDir().mkpath(root + "/config");
        QDir().mkpath(root + "/program");
        TestFiles::Write(root + "/data/applications/other.desktop",
            "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\nMimeType=image/jpeg;\n");
        Files = TAssocFiles::ForUser(root + "/program/");
        TestFiles::Write(Executable(), "#!/bin/sh\n");
        QFile::setPermissions(Executable(), QFile::permissions(Executable()) | QFile::ExeOwner | QFile::ExeGroup
                | QFile::ExeOther);
        if (withMimeApps)
            TestFiles::Write(Files.MimeAppsList, MimeApps);
    }

    // The viewer's executable: xdg-mime takes a default only when the
    // program its desktop entry starts exists.
    QString Executable() const { return Dir.path() + "/program/zorvin"; }

    std::unique_ptr<TFileAssociator> Associator() const
    {
        auto a = std::make_unique<TFileAssociator>(Files, Executable(), QStringList { ".jpg", ".png" });
        a->RefreshDatabase = nullptr;
        return a;
    }

    QByteArray Read(const QString& path) const { return QFile::exists(path) ? TestFiles::Read(path) : QByteArray(); }

    // What desktops would start for the type, by xdg-mime.
    static QString QueryDefault(const QString& type)
    {
        QProcess p;
        p.start(QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), type });
        if (!p.waitForFinished(30000))
            return QStringLiteral("(xdg-mime did not answer)");
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};
