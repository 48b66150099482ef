/*
 * Checks that a managed decode converts tagged JPEG and GIF pictures from their embedded ICC
 * profile, or to a given monitor profile, to within two levels of Pillow's ImageCms. It also
 * checks that unusable profiles, management switched off, or nothing to convert leave the stored
 * pixels exactly as they are. Every frame of an animation must be converted, whether the frames
 * are held or streamed. A suite fixture writes the pictures once into a temporary directory, and
 * WithJpegChunks rebuilds a JPEG's ICC segments to exercise chunk reassembly. Each case decodes
 * both unmanaged, for the stored values, and managed, then compares the two.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ColorFixtures.h"
#include "TestFiles.h"
#include "decode/DecodePicture.h"

using ColorFixtures::MaxChannelDifference;
using ColorFixtures::Profile;

namespace {

// JPEG bytes with their APP2 profile segments replaced by the given chunks of
// icc, written in the order given (1-based sequence numbers, count of all).
QByteArray WithJpegChunks(const QByteArray& jpeg, const QByteArray& icc, int count,
                          const std::vector<int>& order)
{
    // Keeps the two-byte start marker, then walks the marker segments up to start-of-scan (0xDA),
    // copying each one except APP2 segments that carry the ICC_PROFILE signature, so any profile
    // already in the file is dropped.
    QByteArray out = jpeg.left(2);
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg[pos + 1]) != 0xDA) {
        // The big-endian length counts its own two bytes but not the two marker bytes, hence the 2
        // + length steps below.
        const qsizetype length = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        if (!(uchar(jpeg[pos + 1]) == 0xE2 && jpeg.mid(pos + 4, 12) == QByteArray("ICC_PROFILE\0", 12)))
            out.append(jpeg.mid(pos, 2 + length));
        pos += 2 + length;
    }
    // Ceiling division, so count chunks cover the whole profile; for example 9000 bytes in 3
    // chunks gives 3000 each. Sequences left out of order, as in {1, 3}, leave a gap that the
    // decoder must notice.
    const qsizetype chunk = (icc.size() + count - 1) / count;
    for (int sequence : order) {
        // Each payload is the 12-byte signature, a one-byte sequence number, a one-byte total
        // count, then that chunk's slice of the profile.
        const QByteArray data = QByteArray("ICC_PROFILE\0", 12) + char(sequence) + char(count)
                              + icc.mid((sequence - 1) * chunk, chunk);
        // The length field is big-endian and counts the payload plus its own two bytes.
        out.append("\xFF\xE2", 2).append(char((data.size() + 2) >> 8)).append(char((data.size() + 2) & 0xFF));
        out.append(data);
    }
    // Everything from the scan marker onward is copied unchanged.
    return out.append(jpeg.mid(pos));
}

// A screen far larger than the 96x64 pattern keeps the decode unscaled, so pixels can be compared
// one for one; an empty monitor profile stands for sRGB.
TDecodeParams Managed(const QByteArray& monitor = {})
{
    TDecodeParams params;
    params.ScreenSize = QSize(4000, 4000);  // no scaling at decode
    params.ManageColor = true;
    params.MonitorProfile = monitor;
    return params;
}

// The unmanaged decode is the baseline of stored values against which every managed result is
// measured.
TDecodeParams Unmanaged()
{
    TDecodeParams params = Managed();
    params.ManageColor = false;
    return params;
}

// Pictures of one pattern, each file tagged or not, made once for the suite.
class ColorManagementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held on the heap and deleted in TearDownTestSuite, so the files outlive each test but
        // not the suite.
        Dir = new QTemporaryDir;
        ASSERT_TRUE(Dir->isValid());
        const QImage pattern = ColorFixtures::Pattern(96, 64);
        // Three tagged JPEGs named after their profiles, one untagged JPEG, and two GIFs; the four
        // frames are mirrored differently so each frame has distinct pixels.
        for (const char* name : {"AdobeRGB1998", "ProPhotoRGB", "SwappedRedAndGreen"})
            ColorFixtures::WriteJpeg(Path(QString(name) + ".jpg"), pattern, Profile(name));
        ColorFixtures::WriteJpeg(Path("untagged.jpg"), pattern, {});
        ColorFixtures::WriteGif(Path("untagged.gif"), {pattern});
        ColorFixtures::WriteGif(Path("four.gif"), {pattern, pattern.mirrored(true, false),
                                                   pattern.mirrored(false, true), pattern.mirrored(true, true)});
    }
    static void TearDownTestSuite()
    {
        delete Dir;
        Dir = nullptr;
    }

    static QString Path(const QString& name) { return Dir->filePath(name); }
    static QByteArray Bytes(const QString& name) { return TestFiles::Read(Path(name)); }
    static QByteArray Icc(const QString& name) { return TestFiles::Read(Profile(name)); }

    static QTemporaryDir* Dir;
};

QTemporaryDir* ColorManagementTest::Dir = nullptr;

// Tagged pictures come out as Pillow's ImageCms converts their stored values
// from the file's profile, and the slot learns that profile.
TEST_F(ColorManagementTest, TaggedPicturesMatchImageCms)
{
    const QByteArray adobe = Icc("AdobeRGB1998");
    const struct {
        const char* Name;
        TPictureKind Kind;
        QByteArray Bytes;
        QString SourceIcc;   // the profile the bytes carry
        QString MonitorIcc;  // empty: sRGB
    } cases[] = {
        {"Adobe RGB JPEG", TPictureKind::Jpeg, Bytes("AdobeRGB1998.jpg"), Profile("AdobeRGB1998"), {}},
        {"ProPhoto JPEG", TPictureKind::Jpeg, Bytes("ProPhotoRGB.jpg"), Profile("ProPhotoRGB"), {}},
        {"red and green swapped", TPictureKind::Jpeg, Bytes("SwappedRedAndGreen.jpg"),
         Profile("SwappedRedAndGreen"), {}},
        {"profile in three chunks out of order", TPictureKind::Jpeg,
         WithJpegChunks(Bytes("untagged.jpg"), adobe, 3, {3, 1, 2}), Profile("AdobeRGB1998"), {}},
        {"GIF with the ICC extension", TPictureKind::Gif,
         ColorFixtures::WithGifProfile(Bytes("untagged.gif"), adobe), Profile("AdobeRGB1998"), {}},
        {"untagged on an Adobe RGB monitor", TPictureKind::Jpeg, Bytes("untagged.jpg"), {},
         Profile("AdobeRGB1998")},
        {"ProPhoto on an Adobe RGB monitor", TPictureKind::Jpeg, Bytes("ProPhotoRGB.jpg"),
         Profile("ProPhotoRGB"), Profile("AdobeRGB1998")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray monitor = c.MonitorIcc.isEmpty() ? QByteArray() : TestFiles::Read(c.MonitorIcc);
        const TDecodeResult stored = DecodePicture(c.Bytes, c.Kind, Unmanaged());
        // Both decodes use the same bytes, so the reference, which is built from the stored
        // picture, isolates the colour conversion from the decoding itself.
        const TDecodeResult managed = DecodePicture(c.Bytes, c.Kind, Managed(monitor));
        ASSERT_EQ(managed.Status, TDecodeStatus::Ok);
        // The reported profile must be the whole profile, even when it was reassembled from chunks
        // written out of order.
        EXPECT_EQ(managed.SourceProfile,
                  c.SourceIcc.isEmpty() ? QByteArray() : TestFiles::Read(c.SourceIcc));
        const QImage reference = ColorFixtures::PillowConvert(stored.Picture, c.SourceIcc, c.MonitorIcc);
        // Requiring a visible change (above 10) rules out passing the closeness check through a
        // decode that converted nothing.
        EXPECT_GT(MaxChannelDifference(managed.Picture, stored.Picture), 10);
        EXPECT_LE(MaxChannelDifference(managed.Picture, reference), 2);
    }
}

// A profile that cannot be used, management switched off, or nothing to
// convert: the stored pixels exactly.
TEST_F(ColorManagementTest, OtherwiseStoredPixels)
{
    const QByteArray adobe = Icc("AdobeRGB1998");
    const QByteArray untagged = Bytes("untagged.jpg");
    const struct {
        const char* Name;
        QByteArray Bytes;
        TDecodeParams Params;
        QByteArray SourceProfile;  // what the decode reports
    } cases[] = {
        {"garbage profile", WithJpegChunks(untagged, QByteArray(3000, '\x5A'), 1, {1}), Managed(),
         QByteArray(3000, '\x5A')},
        {"cut-off profile", WithJpegChunks(untagged, adobe.left(9000), 1, {1}), Managed(), adobe.left(9000)},
        {"a chunk missing", WithJpegChunks(untagged, adobe, 3, {1, 3}), Managed(), {}},
        {"management off", Bytes("AdobeRGB1998.jpg"), Unmanaged(), {}},
        {"untagged on an sRGB monitor", untagged, Managed(), {}},
        {"sRGB-tagged on an unreadable monitor profile", untagged, Managed("garbage"), {}},
    };
    // The stored pixels of the untagged file serve as the baseline for the final check.
    const QImage stored = DecodePicture(untagged, TPictureKind::Jpeg, Unmanaged()).Picture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDecodeResult result = DecodePicture(c.Bytes, TPictureKind::Jpeg, c.Params);
        ASSERT_EQ(result.Status, TDecodeStatus::Ok);
        // Garbage and cut-off profiles are still reported as the source profile, but a chunk set
        // with one chunk missing reports none.
        EXPECT_EQ(result.SourceProfile, c.SourceProfile);
        // Exact equality: the fallback must not even round the pixels.
        EXPECT_EQ(result.Picture, DecodePicture(c.Bytes, TPictureKind::Jpeg, Unmanaged()).Picture);
    }
    EXPECT_EQ(DecodePicture(untagged, TPictureKind::Jpeg, Managed()).Picture, stored);
}

// Every frame of an animation is converted, whether the frames are held or
// composed as they are played.
TEST_F(ColorManagementTest, AnimationFramesConverted)
{
    const QByteArray adobe = Icc("AdobeRGB1998");
    const QByteArray gif = ColorFixtures::WithGifProfile(Bytes("four.gif"), adobe);
    const TDecodeResult stored = DecodePicture(gif, TPictureKind::Gif, Unmanaged());
    ASSERT_TRUE(stored.Animation);
    TDecodeLimits streaming;
    // Room for the canvases of streaming, not for the four frames.
    streaming.Gif.FrameBudgetBytes = GifDecoder::StreamCanvases * 96 * 64 * 4;
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "held");
        const TDecodeResult managed =
            DecodePicture(gif, TPictureKind::Gif, Managed(), streamed ? streaming : TDecodeLimits{});
        ASSERT_TRUE(managed.Animation);
        ASSERT_EQ(managed.Animation->FrameCount(), 4);
        ASSERT_EQ(managed.Animation->Streamed(), streamed);
        EXPECT_EQ(managed.SourceProfile, adobe);
        // Going from frame 3 back to frame 1 makes a streamed animation compose frames again after
        // a rewind, and those frames must be converted too.
        for (int i : {0, 3, 1}) {  // played back and forth
            const QImage reference = ColorFixtures::PillowConvert(stored.Animation->Frame(i),
                                                                  Profile("AdobeRGB1998"), {});
            EXPECT_LE(MaxChannelDifference(managed.Animation->Frame(i), reference), 2) << i;
            EXPECT_GT(MaxChannelDifference(managed.Animation->Frame(i), stored.Animation->Frame(i)), 10);
        }
    }
}

} // namespace
