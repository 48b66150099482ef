/*
 * Tests the single-instance hand-off: the byte record a second start sends to a running viewer,
 * the instance mutex file, the choice of runtime folder and the exchange over a local socket.
 * Header and Utf16Le build the expected bytes by hand, so the layout is checked apart from Encode.
 * In the socket tests a THandOffServer serves on this thread's event loop while RunClient runs the
 * blocking sender on a worker thread. The server's handler appends each path and token and copies
 * whether the sender was still waiting. EnsureGuiApp comes first because event loops and sockets
 * need an application object.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include "GuiApp.h"
#include "platform/HandOffRecord.h"
#include "platform/ui/SingleInstance.h"

namespace {

using HandOffRecord::TStatus;

// Builds a record header: two little-endian 32-bit words, dwData then cbData, so Header(0, 5)
// gives the bytes 00 00 00 00 05 00 00 00.
QByteArray Header(uint32_t dwData, uint32_t cbData)
{
    // The two words fill the first eight bytes, so HeaderSize must be at least eight; the decode
    // cases expect exactly eight.
    QByteArray bytes(HandOffRecord::HeaderSize, '\0');
    qToLittleEndian<uint32_t>(dwData, bytes.data());
    qToLittleEndian<uint32_t>(cbData, bytes.data() + 4);
    return bytes;
}

// Writes each UTF-16 unit low byte first, with no terminator: "ab" gives 61 00 62 00. QString
// iterates units, so a surrogate pair comes out as two units.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// ---- the record's bytes -----------------------------------------------------

struct TPathCase {
    const char* Label;
    QString Path;
};

class HandOffEncode : public ::testing::TestWithParam<TPathCase> {};

// Encode must write dwData 0 and cbData 2n + 1, that is n units and then a single zero byte. For
// "a" that is 8 + 3 = 11 bytes. Decoding that output must give Complete, with Needed covering the
// whole record.
TEST_P(HandOffEncode, CarriesTheUnitsAndOneTerminatorByteAndReadsBack)
{
    const QString path = GetParam().Path;
    // n counts UTF-16 units, not characters, so the emoji case adds two.
    const auto n = uint32_t(path.size());
    const QByteArray record = HandOffRecord::Encode(path);

    ASSERT_EQ(record.size(), HandOffRecord::HeaderSize + qsizetype(2 * n + 1));
    EXPECT_EQ(record.left(HandOffRecord::HeaderSize), Header(0, 2 * n + 1));
    EXPECT_EQ(record.mid(HandOffRecord::HeaderSize, 2 * n), Utf16Le(path));
    EXPECT_EQ(record.back(), '\0');

    const HandOffRecord::TDecoded decoded = HandOffRecord::Decode(record);
    EXPECT_EQ(decoded.Status, TStatus::Complete);
    EXPECT_EQ(decoded.Path, path);
    EXPECT_EQ(decoded.Needed, record.size());
}

// The surrogate case has 5 + 2 + 4 = 11 units, so cbData is 23.
INSTANTIATE_TEST_SUITE_P(Paths, HandOffEncode,
    ::testing::Values(TPathCase { "empty", QString() },
        TPathCase { "one character", QStringLiteral("a") },
        TPathCase { "plain", QStringLiteral("/home/user/pictures/cat.jpg") },
        TPathCase { "relative", QStringLiteral("../cat.jpg") },
        TPathCase { "japanese", QStringLiteral("/home/user/写真/猫 の 画像.jpg") },
        // Units, not characters, are counted: a pair counts twice.
        TPathCase { "surrogate pair", QStringLiteral("/tmp/\U0001F600.gif") }));

// Needed is the size of the whole record. When even the header has not arrived, it is the header
// size, 8.
struct TDecodeCase {
    const char* Label;
    QByteArray Bytes;
    TStatus Status;
    QString Path;
    qsizetype Needed;
};

class HandOffDecode : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(HandOffDecode, ReadsOnlyWhatTheRecordHolds)
{
    const TDecodeCase& c = GetParam();
    const HandOffRecord::TDecoded decoded = HandOffRecord::Decode(c.Bytes);
    EXPECT_EQ(decoded.Status, c.Status);
    // For an Invalid record only the status is checked; Path and Needed are left as they come.
    if (c.Status == TStatus::Invalid)
        return;
    EXPECT_EQ(decoded.Needed, c.Needed);
    EXPECT_EQ(decoded.Path, c.Path);
}

// Tests are named by index. The path lengths the cases expect fit (cbData - 1) / 2 units rounded
// down: 4 gives "x", 6 gives "ab", 3 gives "z", and 9 gives four units that stop at the zero after
// "ab". "truncated data" needs 8 + 7 = 15 bytes but has only 12. A cbData past MaxDataSize, up to
// 0xFFFFFFFF, is Invalid rather than a huge wait.
INSTANTIATE_TEST_SUITE_P(Records, HandOffDecode,
    ::testing::Values(
        TDecodeCase { "no bytes", QByteArray(), TStatus::Incomplete, QString(), 8 },
        TDecodeCase { "half a header", Header(0, 5).left(6), TStatus::Incomplete, QString(), 8 },
        TDecodeCase { "truncated data", Header(0, 7) + Utf16Le("ab"), TStatus::Incomplete, QString(), 15 },
        TDecodeCase { "cbData 0", Header(0, 0), TStatus::Complete, QString(), 8 },
        TDecodeCase { "cbData 1", Header(0, 1) + QByteArray(1, '\0'), TStatus::Complete, QString(), 9 },
        // An even count (a whole terminator) reads the same n units.
        TDecodeCase { "even cbData", Header(0, 6) + Utf16Le("ab") + QByteArray(2, '\0'), TStatus::Complete,
            QStringLiteral("ab"), 14 },
        // No terminator inside cbData: the units end where the count says.
        TDecodeCase { "no terminator", Header(0, 4) + Utf16Le("xy"), TStatus::Complete, QStringLiteral("x"), 12 },
        TDecodeCase { "zero inside", Header(0, 9) + Utf16Le(QStringLiteral("ab")) + QByteArray(2, '\0')
                + Utf16Le("c") + QByteArray(1, '\0'),
            TStatus::Complete, QStringLiteral("ab"), 17 },
        TDecodeCase { "bytes after the record", Header(0, 3) + Utf16Le("z") + QByteArray(1, '\0') + "more",
            TStatus::Complete, QStringLiteral("z"), 11 },
        TDecodeCase { "largest allowed", Header(0, HandOffRecord::MaxDataSize)
                + Utf16Le(QString(HandOffRecord::MaxPathUnits, QLatin1Char('p'))) + QByteArray(2, '\0'),
            TStatus::Complete, QString(HandOffRecord::MaxPathUnits, QLatin1Char('p')),
            8 + qsizetype(HandOffRecord::MaxDataSize) },
        TDecodeCase { "one byte too many", Header(0, HandOffRecord::MaxDataSize + 1), TStatus::Invalid, QString(), 0 },
        TDecodeCase { "cbData -1", Header(0, 0xFFFFFFFFu), TStatus::Invalid, QString(), 0 }),
    [](const auto& info) { return std::to_string(info.index); });

// ---- the mutex ----------------------------------------------------------------

QString Folder(const QTemporaryDir& dir)
{
    // Ends in a slash because the code under test appends names directly to the folder.
    return dir.path() + QLatin1Char('/');
}

// Exists reports whether a live viewer holds the mutex, not whether the file exists. Two Creates
// in one folder both succeed. After both owners go, the file remains but Exists is false.
TEST(InstanceMutex, IsHeldExactlyWhileAViewerLives)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TInstanceMutex probe(Folder(dir));
    EXPECT_FALSE(probe.Exists()) << "no file yet";
    {
        TInstanceMutex viewer(Folder(dir));
        ASSERT_TRUE(viewer.Create());
        EXPECT_TRUE(probe.Exists());
        // With MultiProcess on, a second viewer shares it.
        TInstanceMutex another(Folder(dir));
        EXPECT_TRUE(another.Create());
        EXPECT_TRUE(probe.Exists());
    }
    // The file stays behind, as after a crash; it must not count.
    EXPECT_TRUE(QFile::exists(Folder(dir) + QLatin1String(SingleInstance::MutexName)));
    EXPECT_FALSE(probe.Exists());
}

// With a FIFO under the mutex name, Exists and Create must both return false rather than block. An
// empty folder string also gives false for both.
TEST(InstanceMutex, SomethingElseUnderItsNameNeitherBlocksNorHangs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = Folder(dir) + QLatin1String(SingleInstance::MutexName);
    // A FIFO would block an ordinary open for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    TInstanceMutex mutex(Folder(dir));
    EXPECT_FALSE(mutex.Exists());
    EXPECT_FALSE(mutex.Create());

    TInstanceMutex nowhere{QString()};
    EXPECT_FALSE(nowhere.Exists());
    EXPECT_FALSE(nowhere.Create());
}

// XDG_RUNTIME_DIR counts only when it is an absolute folder that others cannot write: 0700 is
// taken, but 0777 or a relative path falls back to a folder under /tmp named with the effective
// user id. The variable is saved and restored so later tests see it unchanged.
TEST(RuntimeFolder, TakesOnlyAFolderThatOthersCannotWrite)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool hadValue = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path());

    ASSERT_EQ(::chmod(path.constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", path);
    EXPECT_EQ(SingleInstance::RuntimeFolder(), Folder(dir));

    ASSERT_EQ(::chmod(path.constData(), 0777), 0);
    const QString fallback = QStringLiteral("/tmp/zorvin-%1/").arg(::geteuid());
    EXPECT_EQ(SingleInstance::RuntimeFolder(), fallback);
    qputenv("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(SingleInstance::RuntimeFolder(), fallback);

    struct stat st {};
    // lstat is used so that a link at that name is not followed: the fallback folder itself must
    // have been made with mode 0700.
    ASSERT_EQ(::lstat("/tmp/zorvin-" + QByteArray::number(::geteuid()), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    if (hadValue)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

// ---- over the socket ----------------------------------------------------------

// Runs client on its own thread while this thread's event loop serves, and
// returns when the client is done. The client uses the blocking calls, as
// the second start does.
void RunClient(const std::function<void()>& client)
{
    // The loop runs only if the client has not already finished. If done turns true just after the
    // check, the queued quit waits in this thread's queue and ends exec at once. The worker
    // captures locals by reference and is joined before they go.
    QEventLoop loop;
    std::atomic<bool> done { false };
    std::thread thread([&] {
        client();
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    if (!done)
        loop.exec();
    thread.join();
}

// The handler runs on this thread while ClientWaiting is written from the worker, hence the
// atomic. Copying it at handler time lets a test prove the sender was still blocked, so the answer
// came only after the handler.
class HandOffSocket : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApp();
        ASSERT_TRUE(Dir.isValid());
        Server = std::make_unique<THandOffServer>(Folder(Dir), [this](const QString& path, const QString& token) {
            Received.append(path);
            Tokens.append(token);
            ClientWaitedForAnswer = ClientWaiting.load();
        });
        ASSERT_TRUE(Server->Listen());
    }

    // Sends with a 10-second timeout. An empty token is passed when none is given.
    SingleInstance::TSendResult Send(const QString& path, const QString& token = QString())
    {
        SingleInstance::TSendResult result {};
        RunClient([&] {
            ClientWaiting = true;
            result = SingleInstance::SendHandOff(Folder(Dir), path, 10000, token);
            ClientWaiting = false;
        });
        return result;
    }

    // Sends raw bytes, then waits until the server closes the connection;
    // returns what it answered.
    QByteArray SendRaw(const QByteArray& bytes)
    {
        QByteArray answer;
        RunClient([&] {
            QLocalSocket socket;
            socket.connectToServer(Folder(Dir) + QLatin1String(SingleInstance::ServerName));
            if (!socket.waitForConnected(5000))
                return;
            socket.write(bytes);
            socket.waitForBytesWritten(5000);
            // Anything shorter than a header plus one unit makes this sender hang up without
            // reading, so the answer stays empty.
            if (bytes.size() < HandOffRecord::HeaderSize + 2) {
                socket.disconnectFromServer();  // a sender that gives up early
                return;
            }
            // Reads until the server closes the connection or stays silent for 5 seconds. The last
            // readAll picks up bytes that arrive together with the close.
            while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(5000))
                answer += socket.readAll();
            answer += socket.readAll();
        });
        return answer;
    }

    QTemporaryDir Dir;
    std::unique_ptr<THandOffServer> Server;
    // Filled only by the handler, one entry per delivered hand-off; Tokens holds the matching
    // token at the same index.
    QStringList Received;
    QStringList Tokens;
    std::atomic<bool> ClientWaiting { false };
    bool ClientWaitedForAnswer = false;
};

// Delivered together with ClientWaitedForAnswer shows that the sender's blocking call had not yet
// returned when the handler ran. An empty path is still delivered and reaches the handler as an
// empty string.
TEST_F(HandOffSocket, DeliversThePathAndAnswersOnlyAfterTheHandlerRan)
{
    const QString path = QStringLiteral("/home/user/写真/猫.jpg");
    EXPECT_EQ(Send(path), SingleInstance::TSendResult::Delivered);
    EXPECT_EQ(Received, QStringList { path });
    EXPECT_TRUE(ClientWaitedForAnswer);

    // No argument: the viewer is only asked to come to the front.
    EXPECT_EQ(Send(QString()), SingleInstance::TSendResult::Delivered);
    EXPECT_EQ(Received, (QStringList { path, QString() }));
}

// The launcher's activation token travels before the path, on the same
// connection, and reaches the handler with it; a start without one sends
// none, and a token never counts as a path.
TEST_F(HandOffSocket, TheActivationTokenComesWithThePath)
{
    const struct {
        const char* path;
        const char* token;
    } cases[] = {
        {"/home/user/a.jpg", "weston-1234-xdg"},
        {"/home/user/b.jpg", ""},
        {"", "front-only"},
    };
    // An empty token arrives as an empty string, and a token with an empty path still delivers
    // that empty path.
    for (const auto& c : cases) {
        Received.clear();
        Tokens.clear();
        EXPECT_EQ(Send(QString::fromUtf8(c.path), QString::fromUtf8(c.token)), SingleInstance::TSendResult::Delivered)
            << c.path;
        EXPECT_EQ(Received, QStringList { QString::fromUtf8(c.path) }) << c.path;
        EXPECT_EQ(Tokens, QStringList { QString::fromUtf8(c.token) }) << c.path;
    }
    // A token's record alone is no hand-off: nothing opens, nothing answers.
    Received.clear();
    // The token record plus seven header bytes is longer than a header plus one unit, so SendRaw
    // waits for the close. The empty answer means the server hung up without answering, and the
    // handler never ran.
    EXPECT_EQ(SendRaw(HandOffRecord::EncodeActivationToken(QStringLiteral("t")) + Header(0, 41).left(7)), QByteArray());
    EXPECT_TRUE(Received.isEmpty());
}

TEST_F(HandOffSocket, BrokenAndHostileSendersAreDroppedAndTheServerGoesOn)
{
    // A header claiming more than any path: the connection is cut unanswered.
    EXPECT_EQ(SendRaw(Header(0, 0xFFFFFFF0u) + QByteArray(64, 'x')), QByteArray());
    // A record cut short by a sender that hangs up.
    EXPECT_EQ(SendRaw(Header(0, 41).left(7)), QByteArray());
    // Header plus one byte is under the SendRaw threshold, so this sender hangs up mid-record;
    // nothing may reach the handler.
    EXPECT_EQ(SendRaw(Header(0, 41) + Utf16Le("ab").left(1)), QByteArray());
    EXPECT_TRUE(Received.isEmpty());

    // A zero unit inside ends the path; the record is still answered.
    EXPECT_EQ(SendRaw(Header(0, 9) + Utf16Le("ab") + QByteArray(2, '\0') + Utf16Le("cd").left(3)),
        QByteArray(1, '\1'));
    // cbData 9 is met by 4 + 2 + 3 data bytes. The server answers the single byte 1 and hands over
    // only the units before the zero.
    EXPECT_EQ(Received, QStringList { QStringLiteral("ab") });

    // After dropped and cut connections, the same server still takes a normal hand-off.
    EXPECT_EQ(Send(QStringLiteral("/tmp/after.jpg")), SingleInstance::TSendResult::Delivered);
    EXPECT_EQ(Received.last(), QStringLiteral("/tmp/after.jpg"));
}

// A second server in the same folder cannot listen while the first serves. Once the first is gone,
// a sender gets NoViewer. A plain QLocalServer bound to the name does not stop the hand-off server
// from listening.
TEST_F(HandOffSocket, OneViewerServesAndALeftoverSocketIsReplaced)
{
    THandOffServer second(Folder(Dir), [](const QString&, const QString&) {});
    EXPECT_FALSE(second.Listen()) << "the first viewer serves";

    Server.reset();
    EXPECT_EQ(Send(QStringLiteral("/lost.jpg")), SingleInstance::TSendResult::NoViewer);

    // A socket file left by a viewer that died without closing it.
    QLocalServer leftover;
    leftover.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(leftover.listen(Folder(Dir) + QLatin1String(SingleInstance::ServerName)));
    EXPECT_TRUE(second.Listen());
}

// A bare QLocalServer collects the bytes and answers the byte 1 once Decode sees a full record, so
// the exact wire bytes can be checked. With no token given, the wire holds just the one path
// record.
TEST(HandOffWire, AnNCharacterPathTravelsAsHeaderAnd2nPlus1Bytes)
{
    EnsureGuiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QLocalServer server;
    ASSERT_TRUE(server.listen(Folder(dir) + QLatin1String(SingleInstance::ServerName)));
    QByteArray wire;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead, [&wire, socket] {
            wire += socket->readAll();
            const auto decoded = HandOffRecord::Decode(wire);
            if (decoded.Status == TStatus::Complete && wire.size() >= decoded.Needed)
                socket->write("\1", 1);
        });
    });

    // 5 + 2 + 6 = 13 units, so cbData is 27 and the wire holds 35 bytes.
    const QString path = QStringLiteral("/srv/画像/a.bmp");  // 13 units
    SingleInstance::TSendResult result {};
    RunClient([&] { result = SingleInstance::SendHandOff(Folder(dir), path, 10000); });
    EXPECT_EQ(result, SingleInstance::TSendResult::Delivered);
    ASSERT_EQ(wire.size(), 8 + 2 * 13 + 1);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(wire.constData()), 0u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(wire.constData() + 4), uint32_t(2 * 13 + 1));
}

// The server accepts the connection but never reads or answers, so the 200 ms timeout ends in
// NoAnswer. An empty folder gives NoViewer with the default timeout.
TEST(HandOffWire, AViewerThatNeverAnswersLetsTheSenderGo)
{
    EnsureGuiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QLocalServer server;
    ASSERT_TRUE(server.listen(Folder(dir) + QLatin1String(SingleInstance::ServerName)));
    QLocalSocket* held = nullptr;
    QObject::connect(&server, &QLocalServer::newConnection, [&] { held = server.nextPendingConnection(); });
    SingleInstance::TSendResult result {};
    RunClient([&] { result = SingleInstance::SendHandOff(Folder(dir), QStringLiteral("/a.jpg"), 200); });
    EXPECT_EQ(result, SingleInstance::TSendResult::NoAnswer);
    EXPECT_EQ(SingleInstance::SendHandOff(QString(), QStringLiteral("/a.jpg")), SingleInstance::TSendResult::NoViewer);
}

} // namespace
