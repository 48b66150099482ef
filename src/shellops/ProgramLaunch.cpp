#include "shellops/ProgramLaunch.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/BoundedFileRead.h"
#include "platform/NativePath.h"

namespace ProgramLaunch {

QStringList SplitCommandLine(const QString& text)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            qsizetype n = 0;
            while (i < text.size() && text[i] == QLatin1Char('\\'))
                ++n, ++i;
            inArgument = true;
            if (i < text.size() && text[i] == QLatin1Char('"')) {
                current += QString(n / 2, QLatin1Char('\\'));
                if (n % 2 == 1) {
                    current += QLatin1Char('"');
                    ++i;
                }
            } else {
                current += QString(n, QLatin1Char('\\'));
            }
        } else if (c == QLatin1Char('"')) {
            inArgument = true;
            if (quoted && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                current += QLatin1Char('"');
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
        } else if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) && !quoted) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
            ++i;
        } else {
            current += c;
            inArgument = true;
            ++i;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

namespace {

// The Exec value's own quoting: arguments separated by blanks; a double-
// quoted argument may hold blanks, and \" \` \$ \\ stand for the character.
bool SplitExecWords(const QString& exec, QStringList* words, std::vector<bool>* wasQuoted)
{
    QString current;
    bool inWord = false, quoted = false, anyQuote = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()
                && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = anyQuote = inWord = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord) {
                *words << current;
                wasQuoted->push_back(anyQuote);
            }
            current.clear();
            inWord = anyQuote = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (quoted)
        return false;
    if (inWord) {
        *words << current;
        wasQuoted->push_back(anyQuote);
    }
    return true;
}

} // namespace

QStringList SplitDesktopExec(const QString& exec, const QString& file, const QString& entryPath,
                             const QString& name, const QString& icon)
{
    QStringList words;
    std::vector<bool> wasQuoted;
    if (!SplitExecWords(exec, &words, &wasQuoted) || words.isEmpty())
        return {};
    const QString url = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    QStringList arguments;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString& word = words[w];
        // A field code that stands alone may expand to several or no
        // arguments; inside a quoted argument codes are not expanded.
        if (!wasQuoted[size_t(w)] && word == QLatin1String("%i")) {
            if (!icon.isEmpty())
                arguments << QStringLiteral("--icon") << icon;
            continue;
        }
        if (wasQuoted[size_t(w)]) {
            arguments << word;
            continue;
        }
        QString out;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != QLatin1Char('%') || i + 1 == word.size()) {
                out += word[i];
                continue;
            }
            const QChar code = word[++i];
            switch (code.unicode()) {
            case 'f': case 'F': out += file; break;
            case 'u': case 'U': out += url; break;
            case 'c': out += name; break;
            case 'k': out += entryPath; break;
            case '%': out += QLatin1Char('%'); break;
            default: break;  // deprecated or unknown codes are dropped
            }
        }
        if (!out.isEmpty() || !word.startsWith(QLatin1Char('%')))
            arguments << out;
    }
    return arguments;
}

namespace {

// A desktop entry is a few kilobytes.
constexpr int64_t MaxDesktopEntrySize = int64_t(1) << 20;

// The unlocalised value of key in the [Desktop Entry] group, with the
// value escapes \s \n \t \r \\ undone.
QString DesktopEntryValue(const QByteArray& content, const QByteArray& key)
{
    bool inGroup = false;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || line.left(eq).trimmed() != key)
            continue;
        const QString raw = QString::fromUtf8(line.mid(eq + 1).trimmed());
        QString value;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
                const QChar e = raw[++i];
                value += e == QLatin1Char('s') ? QChar(' ')
                       : e == QLatin1Char('n') ? QChar('\n')
                       : e == QLatin1Char('t') ? QChar('\t')
                       : e == QLatin1Char('r') ? QChar('\r')
                                               : e;
            } else {
                value += raw[i];
            }
        }
        return value;
    }
    return QString();
}

TLaunch FromDesktopEntry(const QString& entryPath, const QString& file)
{
    TLaunch launch;
    const BoundedFile::TReadResult read = BoundedFile::Read(entryPath, MaxDesktopEntrySize);
    if (!read.Bytes) {
        launch.Error = QStringLiteral("%1: %2").arg(NativePath::ForDisplay(entryPath), BoundedFile::RefusalText(read));
        return launch;
    }
    const QByteArray& content = *read.Bytes;
    const QStringList arguments = SplitDesktopExec(DesktopEntryValue(content, "Exec"), file, entryPath,
                                                   DesktopEntryValue(content, "Name"),
                                                   DesktopEntryValue(content, "Icon"));
    if (arguments.isEmpty()) {
        launch.Error = QStringLiteral("%1: no usable Exec line").arg(NativePath::ForDisplay(entryPath));
        return launch;
    }
    launch.Program = arguments.first();
    launch.Arguments = arguments.mid(1);
    return launch;
}

} // namespace

TLaunch Prepare(const TProgramRec& record, const QString& file)
{
    if (record.Path.endsWith(QLatin1String(".desktop")))
        return FromDesktopEntry(record.Path, file);
    TLaunch launch;
    launch.Program = record.Path;
    const QString parameters = record.Param.isEmpty() ? QLatin1String(FilePlaceholder) : record.Param;
    for (QString argument : SplitCommandLine(parameters))
        launch.Arguments << argument.replace(QLatin1String(FilePlaceholder), file);
    return launch;
}

namespace {

// The program's path as exact bytes: a bare name is looked up in PATH here,
// before the fork, where it may allocate. Empty when there is none.
QByteArray ProgramPath(const QString& program)
{
    if (program.contains(QLatin1Char('/')))
        return NativePath::Encode(program);
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? QByteArray() : NativePath::Encode(found);
}

// In the program's process, before exec: only async-signal-safe calls. The
// program gets no blocked signals, the default SIGPIPE and no terminal input.
[[noreturn]] void ExecProgram(const char* path, char* const* argv, int reportFd)
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &standard, nullptr);
    const int null = ::open("/dev/null", O_RDONLY);
    if (null > 0) {
        dup2(null, 0);
        ::close(null);
    }
    execv(path, argv);
    const int failure = errno;
    [[maybe_unused]] const ssize_t n = ::write(reportFd, &failure, sizeof failure);
    _exit(127);
}

// Starts the program detached: a child starts it and ends at once, so it is
// no child of ours and leaves no zombie. The arguments are passed as the
// exact bytes of their text (file names need not be UTF-8). A pipe closed on
// exec tells whether the exec succeeded; 0 when it did, else the errno.
int SpawnDetached(const QByteArray& path, const std::vector<QByteArray>& arguments)
{
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = fork();
    if (child == 0) {
        ::close(report[0]);
        setsid();
        const pid_t program = fork();
        if (program == 0)
            ExecProgram(path.constData(), argv.data(), report[1]);
        if (program < 0) {
            const int failure = errno;
            [[maybe_unused]] const ssize_t n = ::write(report[1], &failure, sizeof failure);
        }
        _exit(0);
    }
    const int forkError = errno;
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        return forkError;
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int failure = 0;
    ssize_t n;
    while ((n = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return n == ssize_t(sizeof failure) ? failure : 0;
}

} // namespace

bool Start(const TLaunch& launch, QString* error)
{
    if (launch.Program.isEmpty()) {
        *error = launch.Error;
        return false;
    }
    const QByteArray path = ProgramPath(launch.Program);
    // argv[0] is the program as it was named, the rest its arguments.
    std::vector<QByteArray> arguments{NativePath::Encode(launch.Program)};
    for (const QString& argument : launch.Arguments)
        arguments.push_back(NativePath::Encode(argument));
    const int failure = path.isEmpty() ? ENOENT : SpawnDetached(path, arguments);
    if (failure == 0)
        return true;
    *error = QString::fromLocal8Bit(strerror(failure));
    return false;
}

} // namespace ProgramLaunch
