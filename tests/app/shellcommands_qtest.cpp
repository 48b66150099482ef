// The properties and open-folder commands: through a file manager on a real
// session bus (a private dbus-daemon with a file manager object of the
// test's own), our own properties window when no file manager answers, and
// the error box when xdg-open cannot open the folder either.

#include <QtTest>

#include <QAction>
#include <QDBusConnection>
#include <QDialog>
#include <QLabel>
#include <QProcess>

#include "WindowTestBase.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"

// What a file manager offers on org.freedesktop.FileManager1.
class TFakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // Each call is recorded in the order it arrives, as the method name and the space-joined URIs,
    // so a test can compare the whole list.
    QStringList Calls;

public slots:
    void ShowItems(const QStringList& uris, const QString&) { Calls << "ShowItems " + uris.join(' '); }
    void ShowItemProperties(const QStringList& uris, const QString&)
    {
        Calls << "ShowItemProperties " + uris.join(' ');
    }
};

// The session bus daemon in Bus outlives single tests and is stopped only in cleanupTestCase.
class ShellCommandsTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(MakeSandbox());
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // The name holds a space, so the label text and the URI sent over the bus are checked for
        // a name that needs quoting.
        QVERIFY(picture.save(Folder + "a b.bmp", "BMP"));
    }

    void cleanupTestCase()
    {
        // Bus runs only if aFileManagerOnTheBusIsAsked started it and was not skipped.
        if (Bus.state() != QProcess::NotRunning) {
            Bus.kill();
            Bus.waitForFinished();
        }
    }

    // No session bus: our own window, listing the file.
    void propertiesWithoutAFileManager()
    {
        // Without a session bus address no file manager can answer, so the command falls back to
        // the application's own properties window.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        TfrmMain window(Ini);
        Open(window);
        Run(window, "actShowProperty");
        QDialog* dialog = nullptr;
        // The assignment inside the retry looks the dialog up again on each try until it exists
        // and is visible.
        QTRY_VERIFY((dialog = window.findChild<QDialog*>("frmProperties")) && dialog->isVisible());
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains("a b.bmp"));
        QVERIFY(texts.contains("40 x 30"));
    }

    void aFileManagerOnTheBusIsAsked()
    {
        // --nofork keeps the daemon a child that kill can stop; --print-address=1 writes its
        // address to stdout for readLine.
        Bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!Bus.waitForStarted() || !Bus.waitForReadyRead(10000))
            QSKIP("no dbus-daemon to run a session bus");
        const QByteArray address = Bus.readLine().trimmed();
        // Set before the first session bus connection, so the test and the window both reach the
        // private daemon.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        TFakeFileManager manager;
        QVERIFY(bus.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
        // Claiming the well-known name sends the window's calls to manager, whose slots are all
        // exported by the previous line.
        QVERIFY(bus.registerService("org.freedesktop.FileManager1"));

        TfrmMain window(Ini);
        Open(window);
        const QString uri = QUrl::fromLocalFile(Folder + "a b.bmp").toString();
        Run(window, "actShowProperty");
        QTRY_COMPARE(manager.Calls, QStringList{"ShowItemProperties " + uri});
        Run(window, "actOpenCurDir");
        QTRY_COMPARE(manager.Calls.size(), 2);
        QCOMPARE(manager.Calls[1], "ShowItems " + uri);
        // A short wait gives a wrong fallback time to create its properties window before the
        // check that none exists.
        QTest::qWait(50);
        QVERIFY(!window.findChild<QDialog*>("frmProperties"));
        bus.unregisterService("org.freedesktop.FileManager1");
    }

    // No file manager and xdg-open failing or missing: an error box tells
    // the folder and why.
    void openFolderWithoutAFileManager_data()
    {
        QTest::addColumn<QString>("xdgOpen");  // the stand-in's script; empty for none
        QTest::addColumn<QString>("reason");
        QTest::newRow("no handler") << "echo 'xdg-open: no method available' >&2; exit 3"
                                    << "フォルダを開くプログラム (ファイルマネージャー) がありません。\n"
                                       "xdg-open: no method available";
        QTest::newRow("failed") << "exit 4" << "xdg-open がエラーで終了しました (終了コード 4)。";
        QTest::newRow("no xdg-open") << "" << "xdg-open が見つかりません (xdg-utils パッケージに含まれています)。";
    }

    void openFolderWithoutAFileManager()
    {
        QFETCH(QString, xdgOpen);
        QFETCH(QString, reason);
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        const QString bin = Dir->filePath("bin");
        QVERIFY(QDir().mkpath(bin));
        const QByteArray path = qgetenv("PATH");
        // Restores PATH when the test returns, also after a failed check.
        const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
        if (xdgOpen.isEmpty()) {
            // PATH is only the empty bin folder, so no xdg-open can be found.
            qputenv("PATH", QFile::encodeName(bin));
        } else {
            QFile script(bin + "/xdg-open");
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(("#!/bin/sh\n" + xdgOpen + "\n").toUtf8());
            script.close();
            // The shell runs the script only if it has the execute bit.
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            // bin comes first, so this script is found before any other xdg-open.
            qputenv("PATH", QFile::encodeName(bin) + ":" + path);
        }
        TfrmMain window(Ini);
        QStringList errors;
        // Records caption and text instead of showing a box, so the test can compare them.
        window.ShowError = [&errors](const QString& text, const QString& caption) { errors << caption + "|" + text; };
        Open(window);
        Run(window, "actOpenCurDir");
        QTRY_COMPARE(errors, QStringList{"エラー|" + Folder + " を開けません。\n" + reason});
    }

private:
    void Open(TfrmMain& window)
    {
        window.SetStartPath(Folder + "a b.bmp");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits until the picture has loaded, so the commands have a current file.
        QTRY_VERIFY(window.View() && window.View()->HasImage());
    }

    static void Run(TfrmMain& window, const char* action)
    {
        // Brings the actions' enabled states up to date with the loaded file, because triggering a
        // disabled QAction does nothing.
        window.UpdateActions();
        window.Actions().Find(QString::fromLatin1(action))->trigger();
    }

    QProcess Bus;
};

QTEST_MAIN(ShellCommandsTest)
#include "shellcommands_qtest.moc"
