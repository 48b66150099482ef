/*
 * Builds small JPEG and GIF byte streams by hand and checks that EmbeddedProfile::FromJpeg and
 * FromGif return the embedded ICC profile, or an empty array, for each case. Segment and IccChunk
 * wrap data in JPEG marker segments, and Jpeg puts a start marker before them and a fixed frame,
 * scan and end marker after them. SubBlocks and Application build GIF application extensions,
 * which go around a fixed header and image. Each table row pairs input bytes with the expected
 * profile, and SCOPED_TRACE labels any failure with the row's name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "decode/EmbeddedProfile.h"

namespace {

QByteArray Segment(uchar marker, const QByteArray& data)
{
    // The big-endian length field counts its own two bytes plus the data, but not the marker: 100
    // data bytes give 102, written as 0x00 0x66.
    const int length = int(data.size()) + 2;
    return QByteArray("\xFF", 1) + char(marker) + char(length >> 8) + char(length & 0xFF) + data;
}

QByteArray IccChunk(int sequence, int count, const QByteArray& data)
{
    // The APP2 payload starts with the 12-byte signature, then the sequence number and the chunk
    // count, one byte each; char() keeps only the low 8 bits, so 255 is the largest count these
    // helpers can write.
    return Segment(0xE2, QByteArray("ICC_PROFILE\0", 12) + char(sequence) + char(count) + data);
}

// A frame header, a scan header and a little entropy-coded data.
const QByteArray Scan = Segment(0xC0, QByteArray(15, '\1')) + Segment(0xDA, QByteArray(10, '\0'))
                      + QByteArray("\x12\x34\xFF\x00\x56", 5) + QByteArray("\xFF\xD9", 2);

QByteArray Jpeg(const QByteArray& segments)
{
    // Scan comes after the segments under test and ends with the end marker, so a chunk inserted
    // before its last two bytes lies after the start of scan.
    return QByteArray("\xFF\xD8", 2) + segments + Scan;
}

// A profile of distinct bytes, in n parts of the given size.
QByteArray Part(int index, int size)
{
    QByteArray part(size, 0);
    for (int i = 0; i < size; ++i)
        part[i] = char((index * 7 + i) & 0xFF);
    return part;
}

TEST(EmbeddedProfile, JpegChunks)
{
    // b is 65519 bytes: with the 14-byte ICC header and the 2-byte length that makes 65535, the
    // largest length one segment can hold.
    const QByteArray a = Part(1, 100), b = Part(2, 65519), c = Part(3, 5);
    QByteArray all255, expected255;
    // The chunks are written from 255 down to 1, so the reader must place each by its sequence
    // number; expected255 joins them in sequence order.
    for (int i = 255; i >= 1; --i)  // any count, any order
        all255 += IccChunk(i, 255, Part(i, 3));
    for (int i = 1; i <= 255; ++i)
        expected255 += Part(i, 3);
    const struct {
        const char* Name;
        QByteArray Bytes;
        QByteArray Expected;
    } cases[] = {
        {"one chunk", Jpeg(IccChunk(1, 1, a)), a},
        {"three in order", Jpeg(IccChunk(1, 3, a) + IccChunk(2, 3, b) + IccChunk(3, 3, c)), a + b + c},
        {"three out of order, other segments between",
         Jpeg(IccChunk(3, 3, c) + Segment(0xE1, "Exif") + IccChunk(1, 3, a) + Segment(0xDB, "q")
              + IccChunk(2, 3, b)),
         a + b + c},
        {"255 chunks backwards", Jpeg(all255), expected255},
        {"fill bytes before markers", Jpeg(QByteArray("\xFF\xFF", 2) + IccChunk(1, 1, a)), a},
        {"another APP2 use", Jpeg(Segment(0xE2, "FPXR\0\1\2") + IccChunk(1, 1, a)), a},
        {"a chunk missing", Jpeg(IccChunk(1, 3, a) + IccChunk(3, 3, c)), {}},
        {"a chunk twice", Jpeg(IccChunk(1, 2, a) + IccChunk(2, 2, b) + IccChunk(2, 2, b)), {}},
        {"counts disagree", Jpeg(IccChunk(1, 2, a) + IccChunk(2, 3, b)), {}},
        {"sequence number zero", Jpeg(IccChunk(0, 1, a)), {}},
        {"sequence beyond the count", Jpeg(IccChunk(1, 2, a) + IccChunk(3, 2, b)), {}},
        {"count zero", Jpeg(IccChunk(1, 0, a)), {}},
        {"header only, no data", Jpeg(IccChunk(1, 1, {})), {}},
        {"segment shorter than the ICC header", Jpeg(Segment(0xE2, "ICC_PROF")), {}},
        {"chunk after the scan", Jpeg({}).insert(Jpeg({}).size() - 2, IccChunk(1, 1, a)), {}},
        {"segment cut off", Jpeg(IccChunk(1, 1, a)).left(60), {}},
        {"no start marker", Jpeg(IccChunk(1, 1, a)).mid(2), {}},
        {"empty", {}, {}},
    };
    // Every rejected case expects an empty array, so a chunk missing, repeated or out of range
    // gives no profile at all rather than part of one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EmbeddedProfile::FromJpeg(c.Bytes), c.Expected);
    }
}

// Header, logical screen with a global table of 4 colours.
const QByteArray GifHead = QByteArray("GIF89a\x02\x00\x02\x00\x81\x00\x00", 13) + QByteArray(12, '\x33');
// An image with a local table of 2 colours and a little LZW data.
const QByteArray GifImage = QByteArray("\x2C\0\0\0\0\x02\0\x02\0\x80", 10) + QByteArray(6, '\x44')
                          + QByteArray("\x02\x02\x44\x01\x00", 5);

QByteArray SubBlocks(const QByteArray& data)
{
    QByteArray out;
    // Data is split into runs of at most 255 bytes, each led by its length byte: 1000 bytes give
    // blocks of 255, 255, 255 and 235.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out += char(block.size()) + block;
    }
    // The zero-length block ends the chain; empty data gives only this terminator.
    return out + '\0';
}

QByteArray Application(const QByteArray& identifier, const QByteArray& data)
{
    // 0x21 starts an extension, 0xFF marks it as an application extension and 0x0B is the length
    // of the identifier block, so identifier must be exactly 11 bytes.
    return QByteArray("\x21\xFF\x0B", 3) + identifier + SubBlocks(data);
}

TEST(EmbeddedProfile, GifExtension)
{
    // 1000 bytes span four sub-blocks, so the reader must join them.
    const QByteArray icc = Part(5, 1000);
    const QByteArray iccExtension = Application("ICCRGBG1012", icc);
    const QByteArray netscape = Application("NETSCAPE2.0", QByteArray("\x01\x00\x00", 3));
    const QByteArray comment = QByteArray("\x21\xFE", 2) + SubBlocks("made by hand");
    // One byte more than EmbeddedProfile::MaxBytes, so the whole profile is over the bound.
    const QByteArray huge = QByteArray(int(EmbeddedProfile::MaxBytes) + 1, '\x11');
    const struct {
        const char* Name;
        QByteArray Bytes;
        QByteArray Expected;
    } cases[] = {
        {"before the image", GifHead + iccExtension + GifImage + ";", icc},
        {"after other blocks and an image", GifHead + netscape + comment + GifImage + iccExtension + ";", icc},
        {"a small profile in one block", GifHead + Application("ICCRGBG1012", "abc") + GifImage + ";", "abc"},
        {"another application", GifHead + netscape + GifImage + ";", {}},
        {"another version", GifHead + Application("ICCRGBG1011", icc) + GifImage + ";", {}},
        {"cut off inside the profile", (GifHead + iccExtension).left(GifHead.size() + 400), {}},
        {"beyond the size bound", GifHead + Application("ICCRGBG1012", huge) + ";", {}},
        {"after the trailer", GifHead + GifImage + ";" + iccExtension, {}},
        {"not a GIF", QByteArray("GIF90a") + GifHead.mid(6) + iccExtension, {}},
        {"header only", GifHead.left(10), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // "not a GIF" keeps everything but changes the version in the signature, and "header only"
        // stops inside the logical screen descriptor.
        EXPECT_EQ(EmbeddedProfile::FromGif(c.Bytes), c.Expected);
    }
}

} // namespace
