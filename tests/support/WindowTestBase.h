#pragma once

#include <QDir>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include "app/MainActions.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"

#include <memory>

// What the main window's widget tests share: for each test function a fresh
// folder holding the window's own settings file (Ini, not yet written) and
// an empty picture folder (Folder, with a trailing "/").
class TWindowTestBase : public QObject {
protected:
    // Called from init(); false when the folders cannot be made.
    bool MakeSandbox()
    {
        Dir = std::make_unique<QTemporaryDir>();
        if (!Dir->isValid())
            return false;
        Ini = Dir->filePath(QStringLiteral("Zorvin.ini"));
        Folder = Dir->filePath(QStringLiteral("pics")) + QLatin1Char('/');
        return QDir().mkpath(Folder);
    }

    // Shows the window on Folder + name and waits until its view holds that
    // picture.
    bool ShowOn(TfrmMain& window, const QString& name) const
    {
        window.SetStartPath(Folder + name);
        window.show();
        return QTest::qWaitForWindowExposed(&window) && QTest::qWaitFor([&] {
                   return window.View() && window.View()->HasImage() && window.View()->CurrentName() == name;
               });
    }

    // Runs a command as a menu choice does: its enabling rule first.
    static void RunCommand(TfrmMain& window, const char* action)
    {
        window.UpdateActions();
        window.Actions().Find(QString::fromLatin1(action))->trigger();
    }

    std::unique_ptr<QTemporaryDir> Dir;
    QString Ini;
    QString Folder;
};
