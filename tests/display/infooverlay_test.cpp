// The information overlay's lines from fixture EXIF blocks written here
// (both byte orders, after a JFIF segment or right after the start marker),
// the formatting of each value, the facts carried by the decode, and the
// box's corner below full screen's dock.

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "decode/DecodePicture.h"
#include "decode/PhotoFacts.h"
#include "display/InfoOverlayText.h"
#include "platform/Lang.h"

namespace {

// A TIFF structure of IFD0 with Exif and GPS sub-directories, as cameras
// write it into the APP1 segment.
class TExifBuilder {
public:
    // Motorola makes every TIFF number the builder writes big-endian, after an "MM" mark;
    // otherwise it is little-endian, after "II".
    explicit TExifBuilder(bool motorola) : Motorola(motorola) {}

    // Selects the directory an entry goes into: IFD0, or the Exif or GPS sub-directory that Tiff()
    // links from IFD0.
    enum TDir { Main, Exif, Gps };

    // TIFF type 2. The count includes the NUL that is appended, so "Canon" takes 6 bytes and is
    // stored out of line, while "" takes one byte and sits in the entry itself.
    void Ascii(TDir dir, uint16_t tag, const QByteArray& text) { Add(dir, tag, 2, uint32_t(text.size() + 1), text + '\0'); }
    void Short(TDir dir, uint16_t tag, uint16_t value) { Add(dir, tag, 3, 1, U16(value)); }
    void Long(TDir dir, uint16_t tag, uint32_t value) { Add(dir, tag, 4, 1, U32(value)); }
    // Type 5 writes each value as a numerator and then a denominator, both 32-bit, so the count is
    // the number of pairs, not of bytes.
    void Rational(TDir dir, uint16_t tag, std::initializer_list<std::pair<uint32_t, uint32_t>> values)
    {
        QByteArray data;
        for (const auto& [n, d] : values)
            data += U32(n) + U32(d);
        Add(dir, tag, 5, uint32_t(values.size()), data);
    }

    // The whole TIFF structure.
    QByteArray Tiff() const
    {
        std::vector<Entry> main = Dirs[Main];
        // The pointer entries go into IFD0 only when their directory has entries. Their value
        // comes from write below, not from Data.
        if (!Dirs[Exif].empty())
            main.push_back({0x8769, 4, 1, QByteArray()});
        if (!Dirs[Gps].empty())
            main.push_back({0x8825, 4, 1, QByteArray()});
        // A directory takes a 2-byte entry count, 12 bytes per entry and a 4-byte next-IFD offset;
        // an empty one takes no room and is not written. For Camera, IFD0 has 4 entries (54
        // bytes), so the Exif IFD starts at 62. The 6 Exif entries take 78 bytes, so GPS starts at
        // 140, and the out-of-line values start at 194.
        const auto size = [](const std::vector<Entry>& d) { return d.empty() ? 0 : 2 + 12 * int(d.size()) + 4; };
        const uint32_t exifAt = 8 + size(main);
        const uint32_t gpsAt = exifAt + size(Dirs[Exif]);
        uint32_t dataAt = gpsAt + size(Dirs[Gps]);
        // The 8-byte header holds the order mark, 42 in that order, and IFD0's offset of 8, which
        // points right after the header. Every offset counts from the start of this TIFF
        // structure, not from the JPEG.
        QByteArray out = Motorola ? QByteArray("MM") + U16(42) : QByteArray("II") + U16(42);
        out += U32(8);
        QByteArray data;
        const auto write = [&](const std::vector<Entry>& dir) {
            if (dir.empty())
                return;
            out += U16(uint16_t(dir.size()));
            for (const Entry& e : dir) {
                out += U16(e.Tag) + U16(e.Type) + U32(e.Count);
                // Values of up to four bytes sit in the entry, left-aligned and padded with zeros.
                // Longer ones are appended to data, and the entry holds their offset past the last
                // directory.
                if (e.Tag == 0x8769)
                    out += U32(exifAt);
                else if (e.Tag == 0x8825)
                    out += U32(gpsAt);
                else if (e.Data.size() <= 4)
                    out += e.Data + QByteArray(4 - e.Data.size(), '\0');
                else {
                    out += U32(dataAt + uint32_t(data.size()));
                    data += e.Data;
                }
            }
            // Each directory ends with a next-IFD offset of 0, so no further IFD is chained.
            out += U32(0);
        };
        // The directories must be written in the order that exifAt, gpsAt and dataAt assume.
        write(main);
        write(Dirs[Exif]);
        write(Dirs[Gps]);
        return out + data;
    }

    // A JPEG header with the block in its APP1 segment, after a JFIF
    // segment when asked, up to the start of the picture data.
    QByteArray Jpeg(bool jfifFirst) const
    {
        QByteArray out("\xFF\xD8", 2);
        // The optional APP0 segment is 18 bytes in all; its length field says 16, which counts the
        // field itself.
        if (jfifFirst)
            out += QByteArray("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
        const QByteArray body = QByteArray("Exif\0\0", 6) + Tiff();
        // The segment length is always big-endian, whatever the TIFF order. It counts its own two
        // bytes and the body, but not the marker.
        out += QByteArray("\xFF\xE1", 2) + Be16(uint16_t(body.size() + 2)) + body;
        // A start-of-scan marker with a bare length, so the header stops where compressed data
        // would begin and no picture data follows.
        return out + QByteArray("\xFF\xDA\x00\x02", 4);
    }

private:
    struct Entry {
        uint16_t Tag, Type;
        uint32_t Count;
        QByteArray Data;
    };
    void Add(TDir dir, uint16_t tag, uint16_t type, uint32_t count, const QByteArray& data)
    {
        Dirs[dir].push_back({tag, type, count, data});
    }
    static QByteArray Pair(int a, int b) { return QByteArray(1, char(a)) + char(b); }
    static QByteArray Be16(uint16_t v) { return Pair(v >> 8, v & 0xFF); }
    // Be16 serves the JPEG's own lengths; U16 and U32 follow the TIFF order, and U32 is two U16
    // halves placed in that order.
    QByteArray U16(uint16_t v) const { return Motorola ? Be16(v) : Pair(v & 0xFF, v >> 8); }
    QByteArray U32(uint32_t v) const
    {
        return Motorola ? U16(uint16_t(v >> 16)) + U16(uint16_t(v)) : U16(uint16_t(v)) + U16(uint16_t(v >> 16));
    }

    bool Motorola;
    // Indexed by TDir.
    std::vector<Entry> Dirs[3];
};

// A camera's block: every fact the overlay shows.
TExifBuilder Camera(bool motorola)
{
    TExifBuilder b(motorola);
    b.Ascii(TExifBuilder::Main, 0x010F, "Canon");
    b.Ascii(TExifBuilder::Main, 0x0110, "Canon EOS R5");
    b.Rational(TExifBuilder::Exif, 0x829A, {{1, 250}});
    b.Rational(TExifBuilder::Exif, 0x829D, {{28, 10}});
    b.Short(TExifBuilder::Exif, 0x8827, 400);
    b.Ascii(TExifBuilder::Exif, 0x9003, "2024:05:01 14:03:22");
    b.Rational(TExifBuilder::Exif, 0x920A, {{50, 1}});
    b.Ascii(TExifBuilder::Exif, 0xA434, "RF24-105mm F4 L IS USM");
    b.Ascii(TExifBuilder::Gps, 0x0001, "N");
    // 35° 40′ 52.32″ is 35 + 40/60 + 52.32/3600 = 35.68120°, the latitude the tests expect. The
    // longitude below works out as 139 + 46/60 + 1.56/3600 = 139.76710°.
    b.Rational(TExifBuilder::Gps, 0x0002, {{35, 1}, {40, 1}, {5232, 100}});
    b.Ascii(TExifBuilder::Gps, 0x0003, "E");
    b.Rational(TExifBuilder::Gps, 0x0004, {{139, 1}, {46, 1}, {156, 100}});
    return b;
}

TOverlayFacts Facts(const QByteArray& jpeg)
{
    // 4404019 / 1048576 = 4.19999…, which shows as "4.2 MB". The name, size and dimensions give
    // the three head lines that every case starts with.
    return {"IMG_0001.JPG", 4404019, QSize(6000, 4000), ReadPhotoFacts(jpeg)};
}

struct LinesCase {
    const char* Title;
    QByteArray Jpeg;
    QStringList Lines;
};

TEST(InfoOverlay, TheLinesOfFixtureExif)
{
    const QStringList head {"IMG_0001.JPG", "4.2 MB", "6000 × 4000"};
    // The date is shown with slashes. The model stands alone because it starts with the make. The
    // exposure facts are joined by two spaces, and the position uses hemisphere words.
    const QStringList camera = head
        + QStringList {"2024/05/01 14:03:22", "Canon EOS R5", "RF24-105mm F4 L IS USM",
                       "1/250 秒  f/2.8  ISO 400  50 mm", "北緯 35.68120°  東経 139.76710°"};

    TExifBuilder southWest(false);
    southWest.Ascii(TExifBuilder::Main, 0x010F, "NIKON CORPORATION");
    southWest.Ascii(TExifBuilder::Main, 0x0110, "NIKON D750");
    southWest.Ascii(TExifBuilder::Gps, 0x0001, "S");
    // 33 + 52/60 = 33.86667 south and 70 + 30/60 = 70.50000 west. The make stays in front because
    // the model does not start with it.
    southWest.Rational(TExifBuilder::Gps, 0x0002, {{33, 1}, {52, 1}, {0, 1}});
    southWest.Ascii(TExifBuilder::Gps, 0x0003, "W");
    southWest.Rational(TExifBuilder::Gps, 0x0004, {{70, 1}, {30, 1}, {0, 1}});

    // Values that mean nothing are left out, the others kept.
    TExifBuilder odd(true);
    odd.Rational(TExifBuilder::Exif, 0x829A, {{1, 0}});             // x/0
    odd.Rational(TExifBuilder::Exif, 0x829D, {{0, 10}});            // f/0
    odd.Long(TExifBuilder::Exif, 0x8827, 12800);                     // ISO as a LONG
    odd.Ascii(TExifBuilder::Exif, 0x9003, "    :  :     :  :  ");   // no clock
    odd.Short(TExifBuilder::Exif, 0x920A, 35);                      // a SHORT focal length
    // The expected "Pixel 7" shows the padding trimmed, and no make is printed before it.
    odd.Ascii(TExifBuilder::Main, 0x0110, "  Pixel 7  ");            // model alone, padded
    // With no reference letters and no longitude, no position line appears.
    odd.Rational(TExifBuilder::Gps, 0x0002, {{35, 1}, {0, 1}, {0, 1}}); // half a position
    // An empty lens name gives no lens line.
    odd.Ascii(TExifBuilder::Exif, 0xA434, "");

    TExifBuilder slow(false);
    // 3/10 s is not 1/n of a second for a whole n, so it prints as a decimal; 1/3 in ValueFormats
    // prints as a fraction.
    slow.Rational(TExifBuilder::Exif, 0x829A, {{3, 10}});
    TExifBuilder long1(false);
    long1.Rational(TExifBuilder::Exif, 0x829A, {{25, 10}});
    TExifBuilder badGps(false);
    // 95 degrees is past 90, so there is no position line at all, even though the longitude is in
    // range.
    badGps.Rational(TExifBuilder::Gps, 0x0002, {{95, 1}, {0, 1}, {0, 1}});  // beyond the pole
    badGps.Rational(TExifBuilder::Gps, 0x0004, {{10, 1}, {0, 1}, {0, 1}});

    // This is also the source for the "cut short" case. SOI, the APP1 marker and length, and
    // "Exif\0\0" take 12 bytes, so cutting at 60 ends 48 bytes into the TIFF structure, inside
    // IFD0, which runs to offset 62.
    const QByteArray jpeg = Camera(false).Jpeg(false);
    // Each broken input must still give exactly the three head lines. The broken inputs run from a
    // missing start marker to a segment whose declared length goes far past the 16 bytes given.
    const LinesCase cases[] = {
        {"Intel order, EXIF first", jpeg, camera},
        {"Motorola order after JFIF", Camera(true).Jpeg(true), camera},
        {"south and west", southWest.Jpeg(true),
         head + QStringList {"NIKON CORPORATION NIKON D750", "南緯 33.86667°  西経 70.50000°"}},
        {"odd values", odd.Jpeg(false), head + QStringList {"Pixel 7", "ISO 12800  35 mm"}},
        {"0.3 s", slow.Jpeg(false), head + QStringList {"0.3 秒"}},
        {"2.5 s", long1.Jpeg(false), head + QStringList {"2.5 秒"}},
        {"a latitude beyond the pole", badGps.Jpeg(false), head},
        {"no EXIF", QByteArray("\xFF\xD8\xFF\xDA\x00\x02", 6), head},
        {"not a JPEG", "GIF89a", head},
        {"the segment cut short", jpeg.left(60), head},
        {"a segment length past the end", QByteArray("\xFF\xD8\xFF\xE1\xFF\xF0" "Exif\0\0II*\0", 16), head},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.Title);
        EXPECT_EQ(InfoOverlayText::Lines(Facts(c.Jpeg)), c.Lines);
    }
}

TEST(InfoOverlay, TheLinesInEnglish)
{
    // The language files are scanned from the directory that the build passes in. English is found
    // by its name, and an id of 0 means it was not found.
    const QList<TLanguageInfo> languages = Lang::Scan({QStringLiteral(ZORVIN_LANG_DIR)});
    int english = 0;
    for (const TLanguageInfo& info : languages)
        english = info.Name == QLatin1String("English") ? info.Id : english;
    ASSERT_NE(english, 0);
    ASSERT_TRUE(Lang::Select(english, languages));
    TOverlayFacts facts = Facts(Camera(true).Jpeg(true));
    // 812 is below 1024, so the size stays in bytes.
    facts.FileSize = 812;
    EXPECT_EQ(InfoOverlayText::Lines(facts),
              (QStringList {"IMG_0001.JPG", "812 bytes", "6000 × 4000", "2024/05/01 14:03:22", "Canon EOS R5",
                            "RF24-105mm F4 L IS USM", "1/250 s  f/2.8  ISO 400  50 mm",
                            "35.68120° N  139.76710° E"}));
    // Switching back to the built-in texts lets later tests in this process see the Japanese
    // strings they expect.
    Lang::Select(Lang::BuiltInId, languages);
}

TEST(InfoOverlay, ValueFormats)
{
    // Times that are 1/n of a second for a whole n print as fractions. Other times print as
    // decimals, and whole seconds print with no decimal.
    const std::pair<double, const char*> exposures[] = {
        {1.0 / 250, "1/250 秒"}, {1.0 / 8000, "1/8000 秒"}, {0.5, "1/2 秒"}, {1.0 / 3, "1/3 秒"},
        {0.8, "0.8 秒"}, {1, "1 秒"}, {30, "30 秒"}, {1.3, "1.3 秒"},
    };
    for (const auto& [seconds, text] : exposures)
        EXPECT_EQ(InfoOverlayText::Exposure(seconds), QString::fromUtf8(text)) << seconds;
    EXPECT_EQ(InfoOverlayText::Aperture(2.8), "f/2.8");
    EXPECT_EQ(InfoOverlayText::Aperture(11), "f/11");
    EXPECT_EQ(InfoOverlayText::Aperture(1.4142), "f/1.4");
    // 4.25 is exact in binary, so expecting 4.3 rules out rounding ties to even.
    EXPECT_EQ(InfoOverlayText::FocalLength(4.25), "4.3 mm");
    EXPECT_EQ(InfoOverlayText::FocalLength(200), "200 mm");
    // The units step by 1024. Below 1024 the exact count is shown; from 1024 on, one decimal is
    // always kept, as in "1.0 KB".
    const std::pair<int64_t, const char*> sizes[] = {
        {0, "0 バイト"}, {1023, "1023 バイト"}, {1024, "1.0 KB"}, {1536, "1.5 KB"},
        {12 * 1024 * 1024, "12.0 MB"}, {int64_t(3) << 30, "3.0 GB"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(InfoOverlayText::FileSize(bytes), QString::fromUtf8(text)) << bytes;
    // The date is checked against the calendar, and 2024 is a leap year, so the next line is
    // accepted.
    EXPECT_EQ(InfoOverlayText::DateTaken("2024:02:30 10:00:00"), "") << "no such day";
    EXPECT_EQ(InfoOverlayText::DateTaken("2024:02:29 23:59:59"), "2024/02/29 23:59:59");
    EXPECT_EQ(InfoOverlayText::DateTaken("2024:02:29"), "") << "a date without its time";
    // The camera's clock time as written, also one that the local zone
    // skips when summer time begins.
    const QByteArray zone = qgetenv("TZ");
    // Expecting the text exactly as written shows that the date is not passed through the local
    // zone.
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library read TZ again. It is called once more after TZ is restored.
    tzset();
    EXPECT_EQ(InfoOverlayText::DateTaken("2024:03:31 02:30:00"), "2024/03/31 02:30:00");
    // qgetenv gives a null array when TZ was unset, so TZ is removed again rather than set to an
    // empty value.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    EXPECT_EQ(InfoOverlayText::Camera("", "X100V"), "X100V");
    EXPECT_EQ(InfoOverlayText::Camera("FUJIFILM", "X100V"), "FUJIFILM X100V");
    // A model that already starts with the make, ignoring case, is shown on its own.
    EXPECT_EQ(InfoOverlayText::Camera("Apple", "apple iPhone"), "apple iPhone");
}

// The decode reads the facts from the bytes it has: a JPEG's EXIF block
// after its JFIF segment comes out with the picture.
TEST(InfoOverlay, TheDecodeCarriesTheFacts)
{
    // The offsets below assume that Qt's JPEG encoder writes a JFIF APP0 segment right after the
    // start marker.
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(picture.save(&buffer, "JPEG"));
    const QByteArray header = Camera(false).Jpeg(false);
    // The APP1 segment goes after the encoder's own JFIF segment.
    const qsizetype jfifEnd = 4 + ((uchar(encoded[4]) << 8) | uchar(encoded[5]));
    // Drops the 2-byte start marker and the 4-byte start-of-scan tail, leaving just the APP1
    // segment.
    const QByteArray app1 = header.mid(2, header.size() - 6);
    const QByteArray jpeg = encoded.left(jfifEnd) + app1 + encoded.mid(jfifEnd);
    TDecodeParams params;
    const TDecodeResult result = DecodePicture(jpeg, TPictureKind::Jpeg, params);
    ASSERT_EQ(result.Status, TDecodeStatus::Ok);
    // The facts from the full decode must equal those read from the header alone.
    EXPECT_EQ(result.Photo, ReadPhotoFacts(header));
    EXPECT_EQ(result.Photo.Model, "Canon EOS R5");
    EXPECT_EQ(result.Photo.Iso, 400);
    TBufImage slot;
    // StoreResult carries the facts into the slot along with the picture.
    StoreResult(DecodePicture(jpeg, TPictureKind::Jpeg, params), slot);
    EXPECT_EQ(slot.Photo.Lens, "RF24-105mm F4 L IS USM");
    slot.Empty();
    EXPECT_TRUE(slot.Photo.IsEmpty()) << "an emptied slot forgets them";
}

TEST(InfoOverlay, DimensionsAreTheFilesTurnedAsShown)
{
    struct Case {
        const char* Title;
        QSize Shown, Header, Told;
    };
    // A known header size wins, and its sides swap when the shown size is turned the other way; a
    // square is never swapped. With no header the shown size is used, and with no picture the
    // header size.
    const Case cases[] = {
        {"as decoded", {640, 480}, {640, 480}, {640, 480}},
        {"decoded at half scale", {3000, 2000}, {6000, 4000}, {6000, 4000}},
        {"turned upright and reduced", {1000, 1500}, {6000, 4000}, {4000, 6000}},
        {"square", {500, 500}, {1000, 1000}, {1000, 1000}},
        {"no header size (not a JPEG)", {32, 24}, {}, {32, 24}},
        {"no picture, a refusal's header size", {}, {70000, 500}, {70000, 500}},
        {"neither", {}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfoOverlayText::Dimensions(c.Shown, c.Header), c.Told) << c.Title;
}

TEST(InfoOverlay, TheBoxKeepsBelowTheDock)
{
    struct Case {
        const char* Title;
        QSize Area, Box;
        int Cover;
        QRect Place;
    };
    // With a margin of 10, x stays at 10. y is area height − box − 10 (600 − 120 − 10 = 470), but
    // it is raised to Cover + 10 or 10, whichever is larger. So 70 becomes 90 under an 80 dock,
    // even though the box then ends past the bottom, and −30 becomes 10.
    const Case cases[] = {
        {"the bottom-left corner", {800, 600}, {200, 120}, 0, {10, 470, 200, 120}},
        {"a dock high above", {800, 600}, {200, 120}, 60, {10, 470, 200, 120}},
        {"a dock down to the box", {800, 200}, {200, 120}, 80, {10, 90, 200, 120}},
        {"an area lower than the box", {800, 100}, {200, 120}, 0, {10, 10, 200, 120}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfoOverlayText::Place(c.Area, c.Box, c.Cover, 10), c.Place) << c.Title;
}

} // namespace
