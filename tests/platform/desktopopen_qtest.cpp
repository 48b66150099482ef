// Opening a folder with the desktop's handler through a real xdg-open
// process: a stand-in script on PATH plays xdg-open's outcomes, and PATH
// without one plays a system without xdg-utils.

#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "platform/DesktopOpen.h"

// Each test function puts a script named xdg-open in a new temporary folder at the front of PATH,
// so DesktopOpen::Open starts that script; init and cleanup run around every test function and
// row.
class DesktopOpenTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder for each row, so an argument file written by one row's script cannot
        // satisfy the next row's wait.
        Bin = std::make_unique<QTemporaryDir>();
        QVERIFY(Bin->isValid());
        SavedPath = qgetenv("PATH");
        // The stand-in first; the shell's tools after it.
        qputenv("PATH", QFile::encodeName(Bin->path()) + ":" + SavedPath);
    }
    // Restores the PATH saved in init, undoing both the prepended folder and the no xdg-open row's
    // PATH of that folder alone.
    void cleanup() { qputenv("PATH", SavedPath); }

    void outcomes_data()
    {
        QTest::addColumn<QString>("script");  // empty: no xdg-open at all
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("exitCode");  // -1: not looked at
        QTest::addColumn<QString>("message");
        using F = DesktopOpen::TFailure;
        // Exit code 3 maps to NoHandler and 4 to Failed. The killed row ends its own shell with
        // signal 9, so there is no normal exit status, and it is still reported as Failed.
        QTest::newRow("opened") << "exit 0" << false << 0 << 0 << "";
        QTest::newRow("no xdg-open") << "" << true << int(F::NotFound) << -1 << "";
        QTest::newRow("no handler") << "echo 'xdg-open: no method available for opening it' >&2; exit 3" << true
                                    << int(F::NoHandler) << 3 << "xdg-open: no method available for opening it";
        QTest::newRow("the handler failed") << "echo 'gio: Operation not supported' >&2; exit 4" << true
                                            << int(F::Failed) << 4 << "gio: Operation not supported";
        QTest::newRow("killed") << "kill -9 $$" << true << int(F::Failed) << -1 << "";
    }

    void outcomes()
    {
        QFETCH(QString, script);
        QFETCH(bool, fails);
        QFETCH(int, failure);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // A PATH holding only the empty folder leaves nothing named xdg-open to be found.
        if (script.isEmpty())
            qputenv("PATH", QFile::encodeName(Bin->path()));  // nothing there
        else
            WriteXdgOpen(script);
        QObject context;
        std::optional<DesktopOpen::TResult> result;
        // The blank and the trailing slash are part of what the script must receive; the argument
        // check below expects a file URI with %20 and the slash kept.
        DesktopOpen::Open(Bin->path() + "/a folder/", &context,
                          [&result](const DesktopOpen::TResult& r) { result = r; });
        // The stand-in records its argument when it runs; a failure is
        // reported by then or soon after.
        if (fails) {
            QTRY_VERIFY(result.has_value());
            QCOMPARE(int(result->Failure), failure);
            if (exitCode >= 0)
                QCOMPARE(result->ExitCode, exitCode);
            if (!message.isEmpty())
                QCOMPARE(result->Message, message);
        } else {
            // A success reports nothing, so the test waits for the script's argument file to show
            // it ran, then waits 100 ms more to see that no callback follows.
            QTRY_VERIFY(QFile::exists(Bin->filePath("argument")));
            QTest::qWait(100);
            QVERIFY(!result.has_value());
        }
        // Also checked after failures, whenever the script got far enough to write its argument;
        // the killed row writes it before it dies.
        if (!script.isEmpty() && QFile::exists(Bin->filePath("argument"))) {
            QFile argument(Bin->filePath("argument"));
            QVERIFY(argument.open(QIODevice::ReadOnly));
            QCOMPARE(argument.readAll().trimmed(), "file://" + QFile::encodeName(Bin->path()) + "/a%20folder/");
        }
    }

    // A window gone before xdg-open ends hears nothing.
    void noReportAfterTheContextIsGone()
    {
        // The script fails only after 0.3 s, while the context is destroyed as soon as the block
        // closes; the 800 ms wait gives the process time to end and any report time to arrive.
        WriteXdgOpen("sleep 0.3; exit 4");
        bool reported = false;
        {
            QObject context;
            DesktopOpen::Open(Bin->path(), &context, [&reported](const DesktopOpen::TResult&) { reported = true; });
        }
        QTest::qWait(800);
        QVERIFY(!reported);
    }

private:
    void WriteXdgOpen(const QString& body)
    {
        QFile file(Bin->filePath("xdg-open"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The script first writes its first argument to the argument file and then runs the row's
        // body, so every run that starts leaves a record before its outcome.
        file.write(("#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + Bin->filePath("argument") + "'\n" + body + "\n").toUtf8());
        file.close();
        // Owner read, write and execute; without the execute bit, a PATH lookup cannot run the
        // file.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    std::unique_ptr<QTemporaryDir> Bin;
    QByteArray SavedPath;
};

QTEST_GUILESS_MAIN(DesktopOpenTest)
#include "desktopopen_qtest.moc"
