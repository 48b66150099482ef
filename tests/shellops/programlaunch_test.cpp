// External programs: the parameter text split into arguments and the file
// put into each, desktop entries, and real starts of a recorder script.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

#include "TestFiles.h"
#include "platform/NativePath.h"
#include "shellops/ProgramLaunch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ProgramLaunch::Prepare;
using ProgramLaunch::SplitCommandLine;

struct SplitCase {
    const char* Title;
    QString Text;
    QStringList Arguments;
};

// Backslashes count only before a quote. 2n of them give n, and the quote then opens or closes; 2n
// + 1 give n and a literal quote. Traced: "a\\" b opens a quote, reads a, turns two backslashes
// into one and closes on the quote, so the blank splits off b.
TEST(ProgramLaunch, SplitsLikeAWindowsCommandLine)
{
    const SplitCase cases[] = {
        {"blanks and tabs", "a  b\tc ", {"a", "b", "c"}},
        {"nothing", "   ", {}},
        {"quoted blank", R"("a b" c)", {"a b", "c"}},
        {"quotes inside a word", R"(x"a b"y)", {"xa by"}},
        {"empty quotes", R"(a "" b)", {"a", "", "b"}},
        {"doubled quote inside quotes", R"("a ""b"" c")", {R"(a "b" c)"}},
        {"backslashes alone are literal", R"(C:\dir\a.exe x\\y)", {R"(C:\dir\a.exe)", R"(x\\y)"}},
        {"escaped quote", R"(a\"b)", {R"(a"b)"}},
        {"2n backslashes then a quote", R"("a\\" b)", {R"(a\)", "b"}},
        {"2n + 1 backslashes then a quote", R"("a\\\" b")", {R"(a\" b)"}},
        {"unclosed quote runs to the end", R"("a b)", {"a b"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitCommandLine(c.Text), c.Arguments) << c.Title;
}

struct PrepareCase {
    const char* Title;
    QString Param;
    QStringList Arguments;
};

TEST(ProgramLaunch, TheFileIsPutIntoEachArgumentAfterTheSplit)
{
    // A name that a shell, or a split after the substitution, would misread.
    const QString file = R"(/pics/-x "a" $(touch b) `c` d\e.jpg)";
    // The file goes into arguments that are already split, so its blanks, quotes and shell syntax
    // stay inside one argument. Only the exact, case-sensitive %File% is replaced, and empty
    // parameter text passes the file alone.
    const PrepareCase cases[] = {
        {"empty parameter text: the file alone", "", {file}},
        {"the placeholder alone", "%File%", {file}},
        {"quoted placeholder", R"("%File%")", {file}},
        {"twice", "%File% --other %File%", {file, "--other", file}},
        {"inside an argument", "--input=%File%", {"--input=" + file}},
        {"no placeholder: no file", "-v", {"-v"}},
        {"small letters are not the placeholder", "%file%", {"%file%"}},
    };
    for (const PrepareCase& c : cases) {
        const auto launch = Prepare(TProgramRec{"viewer", "/usr/bin/viewer", c.Param, false}, file);
        // The program path passes through as given, whatever the parameter text.
        EXPECT_EQ(launch.Program, "/usr/bin/viewer") << c.Title;
        EXPECT_EQ(launch.Arguments, c.Arguments) << c.Title;
    }
}

struct ExecCase {
    const char* Title;
    QString Exec;
    QStringList Arguments;
};

TEST(ProgramLaunch, DesktopEntriesStartThroughTheirExecLine)
{
    const QString file = "/pics/my photo.jpg";
    // Field codes: %f is the path, %U the path as a file URL with the blank percent-encoded, %c
    // the name, %k the entry's own path, %i becomes --icon and the icon, and %% a single percent.
    // %d is dropped, and an unclosed quote yields no arguments at all.
    const ExecCase cases[] = {
        {"%f", "gimp %f", {"gimp", file}},
        {"%U as a URL", "app --new %U", {"app", "--new", "file:///pics/my%20photo.jpg"}},
        {"%c %k %%", "app %c %k 100%%", {"app", "Editor", "/apps/editor.desktop", "100%"}},
        {"%i with an icon", "app %i %F", {"app", "--icon", "editor", file}},
        {"deprecated codes dropped", "app %d %f", {"app", file}},
        {"quoted argument with escapes", R"("/opt/my app/run" "a \"q\" \$x" %f)", {"/opt/my app/run", R"(a "q" $x)", file}},
        {"unclosed quote", R"("app %f)", {}},
    };
    for (const ExecCase& c : cases)
        EXPECT_EQ(ProgramLaunch::SplitDesktopExec(c.Exec, file, "/apps/editor.desktop", "Editor", "editor"),
                  c.Arguments)
            << c.Title;

    QTemporaryDir dir;
    const QString entry = dir.filePath("editor.desktop");
    // The action group comes first with its own Exec, so only the [Desktop Entry] group's line may
    // be used. The C++ "\\s" puts \s in the file, an escape read as a blank, which is why the line
    // splits into --open and 1.
    TestFiles::Write(entry, "[Desktop Action New]\nExec=wrong %f\n[Desktop Entry]\nName=Editor\n"
                            "Name[ja]=エディタ\nExec=editor --open\\s1 %f\nIcon=editor\n");
    // For an entry the parameter text is ignored, and the program is the first word of Exec.
    const auto launch = Prepare(TProgramRec{"", entry, "ignored", false}, file);
    EXPECT_EQ(launch.Program, "editor");
    EXPECT_EQ(launch.Arguments, QStringList({"--open", "1", file}));
    // A missing entry, and ones that are no file (a FIFO would block the
    // opening), give an error naming the entry.
    const QString fifo = dir.filePath("fifo.desktop");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(dir.filePath("folder.desktop")));
    for (const char* name : {"gone.desktop", "fifo.desktop", "folder.desktop"}) {
        const auto refused = Prepare(TProgramRec{"", dir.filePath(QString::fromLatin1(name)), "", false}, file);
        EXPECT_TRUE(refused.Program.isEmpty()) << name;
        // Each refusal leaves Program empty and starts its error with the entry's path and ": ".
        EXPECT_TRUE(refused.Error.startsWith(dir.filePath(QString::fromLatin1(name)) + ": ")) << refused.Error.toStdString();
    }
}

// Waits, bounded, for a file the started program writes.
QByteArray WaitForFile(const QString& path)
{
    // Polls every 20 ms for up to ten seconds. On timeout it returns empty, so a program that
    // never writes fails the comparison instead of hanging the test.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray content = f.readAll();
            // The scripts write a .tmp file, put END last and then move it into place, so content
            // ending in END is the whole record and not a partial one.
            if (content.endsWith("END\n"))
                return content;
        }
        QThread::msleep(20);
    }
    return QByteArray();
}

TEST(ProgramLaunch, ARealProgramGetsEachArgumentWhole)
{
    QTemporaryDir dir;
    const QString record = dir.filePath("args.txt");
    const QString script = dir.filePath("recorder.sh");
    // The recorder prints each argument it receives in brackets, one per line. QString::arg fills
    // %1 with the record path and leaves printf's %s alone.
    TestFiles::Write(script, QString("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '%1.tmp'\n"
                                     "echo END >> '%1.tmp'\nmv '%1.tmp' '%1'\n")
                                 .arg(record)
                                 .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The name holds quotes, $( ) and backquotes. The expected record shows it reaching the script
    // as one unchanged argument, so none of it was run.
    const QString file = dir.filePath(R"(-n "odd" $(rm -rf x) `id`.jpg)");
    QString error;
    ASSERT_TRUE(ProgramLaunch::Start(Prepare(TProgramRec{"rec", script, "-a %File%", false}, file), &error))
        << error.toStdString();
    EXPECT_EQ(WaitForFile(record), QString("[-a]\n[%1]\nEND\n").arg(file).toUtf8());

    // A program that does not exist makes Start return false and fill the error.
    const auto gone = Prepare(TProgramRec{"gone", dir.filePath("no-such-program"), "", false}, file);
    EXPECT_FALSE(ProgramLaunch::Start(gone, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Names on disk are bytes: a file name that is not UTF-8 must reach the
// program as those bytes (not as U+FFFD, a path that does not exist), and a
// program in a folder so named must start.
TEST(ProgramLaunch, NamesThatAreNotUtf8ReachTheProgramByteForByte)
{
    const struct {
        const char* Title;
        QByteArray ProgramFolder;  // under the temporary folder
    } cases[] = {
        {"the file's name", "bin"},
        {"the program's folder too", "bin\xfe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        // The paths are joined as bytes, so the names never pass through a UTF-8 conversion before
        // they reach the file system.
        const QByteArray folder = root + "/" + c.ProgramFolder + "/";
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
        const QByteArray record = root + "/args.txt";
        const QByteArray script = folder + "recorder.sh";
        const QByteArray text = "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; [ -e \"$a\" ] && echo EXISTS; done > '"
                                + record + ".tmp'\necho END >> '" + record + ".tmp'\nmv '" + record + ".tmp' '" + record
                                + "'\n";
        const QByteArray picture = root + "/pic\xff\xfe.jpg";
        for (const QByteArray& path : {script, picture}) {
            // O_EXCL fails if the name already exists. The picture gets the script text too,
            // because it only has to exist for the script's [ -e ] test.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0700);
            ASSERT_GE(fd, 0) << path.constData();
            ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
            ::close(fd);
        }
        // NativePath::Decode turns the raw bytes into the QString the launcher takes; the record
        // must show the same bytes coming back out.
        const TProgramRec program{"rec", NativePath::Decode(script), "-a %File% x%File%y", false};
        QString error;
        ASSERT_TRUE(ProgramLaunch::Start(Prepare(program, NativePath::Decode(picture)), &error)) << error.toStdString();
        // Only the bare argument is an existing path, so EXISTS follows it alone. x...y is the
        // picture's bytes with a letter either side.
        EXPECT_EQ(WaitForFile(QFile::decodeName(record)),
                  "[-a]\n[" + picture + "]\nEXISTS\n[x" + picture + "y]\nEND\n");
    }
}

} // namespace
