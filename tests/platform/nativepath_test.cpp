// File names by their bytes: every byte string survives the trip through a
// QString, valid UTF-8 reads as text, and the rest shows as U+FFFD.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

#include "decode/FileBytes.h"
#include "platform/NativePath.h"

namespace {

// Bytes is the raw file name; Display is what ForDisplay must show for it.
struct NameCase {
    const char* Title;
    QByteArray Bytes;
    QString Display;
};

// Encode(Decode(bytes)) must give back the exact bytes, so Decode has to keep invalid bytes in a
// form Encode recognises. For display, each byte that is not part of a valid sequence becomes one
// U+FFFD: a sequence cut after two bytes gives two, an encoded surrogate three, and a code point
// past U+10FFFF four.
TEST(NativePath, EveryByteStringRoundTripsAndInvalidBytesDisplayAsReplacements)
{
    const QString r(QChar::ReplacementCharacter);
    const NameCase cases[] = {
        {"ASCII", "photo.jpg", "photo.jpg"},
        {"Japanese", "\xE5\x86\x99\xE7\x9C\x9F.jpg", QString::fromUtf8("写真.jpg")},
        {"outside the BMP", "\xF0\x9F\x93\xB7.jpg", QString::fromUtf8("📷.jpg")},
        {"an invalid byte before a pair", "\xFF\xF0\x9F\x93\xB7", r + QString::fromUtf8("📷")},
        {"a Latin-1 byte", "caf\xE9.jpg", "caf" + r + ".jpg"},
        {"a lone 0xFF", "a\xFF.jpg", "a" + r + ".jpg"},
        {"a sequence cut short", "a\xE5\x86.jpg", "a" + r + r + ".jpg"},
        {"an overlong slash", "a\xC0\xAF.jpg", "a" + r + r + ".jpg"},
        {"an encoded surrogate", "a\xED\xA0\x80.jpg", "a" + r + r + r + ".jpg"},
        {"past U+10FFFF", "a\xF4\x90\x80\x80.jpg", "a" + r + r + r + r + ".jpg"},
        {"the largest code point", "a\xF4\x8F\xBF\xBF", QString("a") + QString::fromUcs4(U"\U0010FFFF")},
        {"ends in the middle of a sequence", "a\xF0\x9F", "a" + r + r},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.Title);
        const QString name = NativePath::Decode(c.Bytes);
        EXPECT_EQ(NativePath::Encode(name), c.Bytes);
        EXPECT_EQ(NativePath::ForDisplay(name), c.Display);
    }
}

// The name holds bytes FF FE. The Decode path finds and reads the file, while the name from
// QFile::decodeName points to no file and reads as Missing.
TEST(NativePath, AFileWhoseNameIsNotUtf8IsFoundAndRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray bytes = folder + "/a\xFF\xFE.jpg";
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "content", 7), 7);
    ::close(fd);
    // The neighbour Qt's own conversion would make of that name.
    const QString lossy = QFile::decodeName(bytes);

    const QString path = NativePath::Decode(bytes);
    EXPECT_EQ(NativePath::KindOf(path), NativePath::TKind::File);
    EXPECT_EQ(NativePath::KindOf(lossy), NativePath::TKind::Missing);
    EXPECT_EQ(NativePath::KindOf(NativePath::Decode(folder)), NativePath::TKind::Folder);
    // ReadPlainFile takes the encoded bytes and a size limit of 100, while OpenPlainFile takes the
    // decoded path; both must reach the same file.
    EXPECT_EQ(ReadPlainFile(NativePath::Encode(path), 100), QByteArray("content"));
    const auto file = OpenPlainFile(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->readAll(), QByteArray("content"));
}

} // namespace
