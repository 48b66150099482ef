// The frame exports of our animation plug-ins (WebP, JPEG XL, AVIF), called
// directly as the viewer's player will call them. Each animation is made at
// test time by the format's own tools from frames with partial alpha and
// moving parts, and every composed frame is compared with what an
// independent decoder makes of the same file; delays and play counts are
// checked, and so are damaged and hostile files, which must end cleanly
// with nothing left allocated.

#include "PluginTest.h"

#include <dlfcn.h>
#include <jxl/encode.h>

#include <QDir>
#include <QTextStream>

namespace {

// Writes and reads animations with Pillow (the system's Python, which has
// it). "write OUT FORMAT LOOP DURATIONS FRAME..." saves the frames as one
// animation; "read IN PREFIX" saves each composed frame as PREFIX<i>.png and
// prints the loop count and then each frame's duration, one a line.
const char* const PillowScript = R"(
import sys
from PIL import Image, ImageSequence
if sys.argv[1] == 'write':
    out, fmt, loop = sys.argv[2], sys.argv[3], int(sys.argv[4])
    durations = [int(d) for d in sys.argv[5].split(',')]
    frames = [Image.open(f).convert('RGBA') for f in sys.argv[6:]]
    extra = {'lossless': True, 'quality': 100, 'method': 0} if fmt == 'WEBP' else {}
    frames[0].save(out, format=fmt, save_all=True, append_images=frames[1:], duration=durations,
                   loop=loop, **extra)
else:
    im = Image.open(sys.argv[2])
    print(im.info.get('loop', 1))
    for i, frame in enumerate(ImageSequence.Iterator(im)):
        frame.convert('RGBA').save('%s%d.png' % (sys.argv[3], i))
        print(int(frame.info.get('duration', 0)))
)";

// One plug-in's frame exports, looked up in the .spi the host has loaded.
struct TFrameExports {
    explicit TFrameExports(const QString& plugin)
    {
        Library = dlopen((BuildDir + plugin).toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!Library)
            return;
        Open = reinterpret_cast<SPI_OpenFrames>(dlsym(Library, "OpenFrames"));
        Get = reinterpret_cast<SPI_GetFrame>(dlsym(Library, "GetFrame"));
        Close = reinterpret_cast<SPI_CloseFrames>(dlsym(Library, "CloseFrames"));
    }
    ~TFrameExports()
    {
        if (Library)
            dlclose(Library);
    }
    TFrameExports(const TFrameExports&) = delete;
    TFrameExports& operator=(const TFrameExports&) = delete;
    bool Usable() const { return Open && Get && Close; }

    void* Library = nullptr;
    SPI_OpenFrames Open = nullptr;
    SPI_GetFrame Get = nullptr;
    SPI_CloseFrames Close = nullptr;
};

// An open set of frames over data that outlives it.
class TFrameSet {
public:
    TFrameSet(const TFrameExports& api, const QByteArray& data) : Api(api)
    {
        Result = Api.Open(data.constData(), data.size(), SPI_INPUT_MEMORY, &Handle, &Info);
    }
    ~TFrameSet()
    {
        if (Handle)
            Api.Close(Handle);
    }
    TFrameSet(const TFrameSet&) = delete;
    TFrameSet& operator=(const TFrameSet&) = delete;

    // Frame index on Back, or a null picture with the code in result.
    QImage Frame(int index, int32_t* delayMs = nullptr, int* result = nullptr,
                 SPI_PROGRESS progress = nullptr)
    {
        HLOCAL info = nullptr, bits = nullptr;
        int32_t delay = -1;
        const int r = Api.Get(Handle, index, &info, &bits, &delay, progress, 0);
        if (result)
            *result = r;
        if (delayMs)
            *delayMs = delay;
        if (r != SPI_SUCCESS)
            return QImage();
        const QImage picture = SpiOutputToImage(info, bits, Back);
        LocalFree(info);
        LocalFree(bits);
        return picture;
    }

    const TFrameExports& Api;
    void* Handle = nullptr;
    SPI_FrameSetInfo Info{};
    int Result = SPI_OTHER_ERROR;
};

// What the reference decoder made of an animation: composed frames, each
// one's delay, the loop count.
struct TReference {
    std::vector<QImage> Frames;
    std::vector<int> Delays;
    int Loop = -1;
};

class AnimationsTest : public TPluginTest {
protected:
    // The moving frames of the fixtures: a partly transparent picture whose
    // pattern shifts, over a canvas that a small opaque square crosses, so
    // that both blending and what is left of earlier frames show.
    QImage MovingFrame(int i, QSize size = QSize(61, 37)) const
    {
        QImage frame = Source(i % 2 ? TSource::ColorAlpha : TSource::BinaryAlpha, i * 3, size);
        for (int y = 4; y < 14; ++y) {
            for (int x = 5 * i; x < 5 * i + 10 && x < size.width(); ++x)
                frame.setPixel(x, y, qRgb(250 - 20 * i, 30 * i, 90));
        }
        return frame;
    }

    // Saves count moving frames as f<i>.png; their names.
    QStringList SaveFrames(int count, QSize size = QSize(61, 37))
    {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names += QStringLiteral("f%1.png").arg(i);
            EXPECT_TRUE(MovingFrame(i, size).save(File(names.back())));
        }
        return names;
    }

    bool Pillow(const QStringList& args) { return Run("/usr/bin/python3", QStringList{"-c", PillowScript} + args); }

    // Pillow's reading of an animation (APNG or WebP).
    TReference PillowFrames(const QString& file)
    {
        TReference ref;
        QProcess p;
        p.setWorkingDirectory(Dir.path());
        p.start("/usr/bin/python3", {"-c", PillowScript, "read", file, "ref"});
        p.waitForFinished(120000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (lines.isEmpty())
            return ref;
        ref.Loop = lines.takeFirst().toInt();
        for (int i = 0; i < lines.size(); ++i) {
            ref.Delays.push_back(lines[i].toInt());
            ref.Frames.push_back(Reference(QStringLiteral("ref%1.png").arg(i)));
        }
        return ref;
    }

    // Plays the animation frame by frame and checks each frame, its delay
    // and the set's facts against the reference; then asks for frames out
    // of order, which must give the same pictures.
    void ExpectPlaysAsReference(const QString& plugin, const QByteArray& data, const TReference& ref,
                                int tolerance, int playCount)
    {
        const TFrameExports api(plugin);
        ASSERT_TRUE(api.Usable());
        {
            TFrameSet set(api, data);
            ASSERT_EQ(set.Result, SPI_SUCCESS);
            ASSERT_EQ(set.Info.count, int(ref.Frames.size()));
            ASSERT_FALSE(ref.Frames.empty());
            EXPECT_EQ(set.Info.kind, SPI_FRAMES_ANIMATION);
            EXPECT_EQ(QSize(set.Info.width, set.Info.height), ref.Frames[0].size());
            EXPECT_EQ(set.Info.playCount, playCount);
            std::vector<QImage> played;
            for (int i = 0; i < set.Info.count; ++i) {
                SCOPED_TRACE(i);
                int32_t delay = -1;
                int result = SPI_OTHER_ERROR;
                played.push_back(set.Frame(i, &delay, &result));
                EXPECT_EQ(result, SPI_SUCCESS);
                EXPECT_LE(MaxDifference(played.back(), ref.Frames[size_t(i)]), tolerance);
                EXPECT_EQ(delay, ref.Delays[size_t(i)]);
            }
            // Back to an earlier frame, a frame skipped to, and the last again.
            const int n = set.Info.count;
            for (const int i : {1, n - 1, 0, 2, n - 1}) {
                SCOPED_TRACE(i);
                EXPECT_EQ(MaxDifference(set.Frame(i), played[size_t(i)]), 0);
            }
            int result = SPI_SUCCESS;
            EXPECT_TRUE(set.Frame(n, nullptr, &result).isNull());
            EXPECT_NE(result, SPI_SUCCESS);
            // A stop asked during a frame ends it with nothing; the next
            // frame still comes.
            EXPECT_TRUE(set.Frame(1, nullptr, &result, [](int, int, intptr_t) { return 1; }).isNull());
            EXPECT_EQ(result, SPI_ABORT);
            EXPECT_EQ(MaxDifference(set.Frame(2), played[2]), 0);
        }
        EXPECT_EQ(LocalMemoryBlockCount(), 0u);
    }

    // Opens the data and, when that succeeds, asks for every frame (the first
    // few and the last): each call ends with a code, the count stays within
    // the viewer's limit, and nothing is left allocated. The open's code.
    int Survive(const QString& plugin, const QByteArray& data)
    {
        const TFrameExports api(plugin);
        EXPECT_TRUE(api.Usable());
        int opened = SPI_OTHER_ERROR;
        {
            TFrameSet set(api, data);
            opened = set.Result;
            if (set.Result == SPI_SUCCESS) {
                EXPECT_GE(set.Info.count, 2);
                EXPECT_LE(set.Info.count, SPI_MAX_FRAMES);
                for (int i = 0; i < std::min(set.Info.count, 4); ++i) {
                    const QImage frame = set.Frame(i);
                    if (!frame.isNull()) {
                        EXPECT_EQ(frame.size(), QSize(set.Info.width, set.Info.height));
                    }
                }
                set.Frame(set.Info.count - 1);
            } else {
                EXPECT_EQ(set.Handle, nullptr);
            }
        }
        EXPECT_EQ(LocalMemoryBlockCount(), 0u);
        return opened;
    }
};

// The RIFF chunks of a WebP file after its 12-byte header: offset of each
// chunk's header.
std::vector<qsizetype> RiffChunks(const QByteArray& webp)
{
    std::vector<qsizetype> chunks;
    for (qsizetype at = 12; at + 8 <= webp.size();) {
        chunks.push_back(at);
        const auto* p = reinterpret_cast<const uint8_t*>(webp.constData() + at + 4);
        const qsizetype size = qsizetype(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
        at += 8 + size + (size & 1);
    }
    return chunks;
}

void Put24(QByteArray& data, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 3; ++i)
        data[at + i] = char((value >> (8 * i)) & 0xFF);
}

void Put32(QByteArray& data, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A lossless JPEG XL animation written through libjxl's encoder, which can
// set what cjxl does not: the tick rate, the loop count and each frame's
// duration in ticks. Empty when the encoder fails.
QByteArray JxlAnimation(const std::vector<QImage>& frames, uint32_t ticksPerSecond, uint32_t loops,
                        const std::vector<uint32_t>& ticks)
{
    std::unique_ptr<JxlEncoder, void (*)(JxlEncoder*)> encoder(JxlEncoderCreate(nullptr), JxlEncoderDestroy);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(frames[0].width());
    info.ysize = uint32_t(frames[0].height());
    info.bits_per_sample = 8;
    info.num_extra_channels = 1;
    info.alpha_bits = 8;
    info.uses_original_profile = JXL_TRUE;
    info.have_animation = JXL_TRUE;
    info.animation.tps_numerator = ticksPerSecond;
    info.animation.tps_denominator = 1;
    info.animation.num_loops = loops;
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    if (JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS
        || JxlEncoderSetColorEncoding(encoder.get(), &srgb) != JXL_ENC_SUCCESS)
        return {};
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    JxlEncoderSetFrameLossless(settings, JXL_TRUE);
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    for (size_t i = 0; i < frames.size(); ++i) {
        JxlFrameHeader header;
        JxlEncoderInitFrameHeader(&header);
        header.duration = ticks[i];
        const QImage rgba = frames[i].convertToFormat(QImage::Format_RGBA8888);
        if (JxlEncoderSetFrameHeader(settings, &header) != JXL_ENC_SUCCESS
            || JxlEncoderAddImageFrame(settings, &format, rgba.constBits(), size_t(rgba.sizeInBytes()))
                != JXL_ENC_SUCCESS)
            return {};
    }
    JxlEncoderCloseInput(encoder.get());
    QByteArray out(4096, 0);
    for (qsizetype done = 0;;) {
        auto* next = reinterpret_cast<uint8_t*>(out.data()) + done;
        size_t room = size_t(out.size() - done);
        const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder.get(), &next, &room);
        done = out.size() - qsizetype(room);
        if (status == JXL_ENC_SUCCESS)
            return out.left(done);
        if (status != JXL_ENC_NEED_MORE_OUTPUT)
            return {};
        out.resize(out.size() * 2);
    }
}

} // namespace

TEST_F(AnimationsTest, WebpFramesPlayAsPillowShowsThem)
{
    const QStringList frames = SaveFrames(5);
    for (const int loop : {0, 3}) {
        SCOPED_TRACE(loop);
        ASSERT_TRUE(Pillow(QStringList{"write", "anim.webp", "WEBP", QString::number(loop), "40,100,10,250,70"} + frames));
        const TReference ref = PillowFrames("anim.webp");
        ASSERT_EQ(ref.Loop, loop);
        ExpectPlaysAsReference("webp.spi", Read(File("anim.webp")), ref, 0, loop);
    }
}

TEST_F(AnimationsTest, WebpStillPictureHasNoFrames)
{
    ASSERT_TRUE(MovingFrame(1).save(File("still.png")));
    ASSERT_TRUE(Run("cwebp", {"-quiet", "-lossless", "still.png", "-o", "still.webp"}));
    EXPECT_EQ(Survive("webp.spi", Read(File("still.webp"))), SPI_NOT_SUPPORT);
}

TEST_F(AnimationsTest, HostileWebpAnimationsEndCleanly)
{
    // Two tiny frames: the second one's ANMF chunk is copied to make many.
    ASSERT_TRUE(Source(TSource::Color, 0, QSize(2, 2)).save(File("a.png")));
    ASSERT_TRUE(Source(TSource::Color, 5, QSize(2, 2)).save(File("b.png")));
    ASSERT_TRUE(Pillow({"write", "tiny.webp", "WEBP", "0", "50,50", "a.png", "b.png"}));
    const QByteArray tiny = Read(File("tiny.webp"));
    const std::vector<qsizetype> chunks = RiffChunks(tiny);
    ASSERT_GE(chunks.size(), 4u);  // VP8X, ANIM, ANMF, ANMF
    const qsizetype last = chunks.back();
    ASSERT_EQ(tiny.mid(last, 4), QByteArray("ANMF"));
    auto withFrames = [&](int count) {
        QByteArray data = tiny.left(last);
        const QByteArray frame = tiny.mid(last);
        for (int i = 1; i < count; ++i)
            data += frame;
        Put32(data, 4, uint32_t(data.size() - 8));
        return data;
    };
    // The second frame placed beyond the canvas (ANMF: x / 2, y / 2,
    // width - 1, height - 1 in 24 bits each).
    QByteArray wide = tiny;
    Put24(wide, last + 8, 4000);
    // A canvas beyond the viewer's limit (VP8X: width - 1, height - 1).
    QByteArray huge = tiny;
    Put24(huge, chunks[0] + 8 + 4, 0xFFFFFF);
    Put24(huge, chunks[0] + 8 + 7, 0xFFFFFF);

    struct THostile {
        const char* name;
        QByteArray data;
        bool opens;
    };
    const std::vector<THostile> cases = {
        {"more frames than the viewer takes", withFrames(SPI_MAX_FRAMES + 1), false},
        {"many frames within the limit", withFrames(300), true},
        {"a frame beyond the canvas", wide, false},
        {"a canvas beyond the limit", huge, false},
        {"cut inside the second frame", tiny.left(tiny.size() - 6), false},
        {"cut after the first frame", tiny.left(last), false},
    };
    for (const THostile& c : cases) {
        SCOPED_TRACE(c.name);
        const int opened = Survive("webp.spi", c.data);
        EXPECT_EQ(opened == SPI_SUCCESS, c.opens) << opened;
    }
    const TFrameExports api("webp.spi");
    TFrameSet set(api, withFrames(300));
    ASSERT_EQ(set.Result, SPI_SUCCESS);
    EXPECT_EQ(set.Info.count, 300);
}

TEST_F(AnimationsTest, JxlFramesPlayAsDjxlShowsThem)
{
    // cjxl takes the animation from an APNG (keeping the delays, not the
    // loop count); djxl writes its frames back as an APNG that Pillow reads.
    ASSERT_TRUE(Pillow(QStringList{"write", "anim.png", "PNG", "0", "40,100,10,250,70"} + SaveFrames(5)));
    struct TCase {
        const char* name;
        QString distance;
        int tolerance;
    };
    for (const TCase& c : {TCase{"lossless", "0", 0}, TCase{"lossy", "1", 1}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunAll({{"cjxl", "-d", c.distance, "anim.png", "anim.jxl"}, {"djxl", "anim.jxl", "djxl.png"}}));
        const TReference ref = PillowFrames("djxl.png");
        EXPECT_EQ(ref.Delays, std::vector<int>({40, 100, 10, 250, 70}));
        ExpectPlaysAsReference("jxl.spi", Read(File("anim.jxl")), ref, c.tolerance, 0);
    }
}

TEST_F(AnimationsTest, BrokenJxlAnimationsEndCleanly)
{
    ASSERT_TRUE(Pillow(QStringList{"write", "anim.png", "PNG", "0", "40,100,10"} + SaveFrames(3)));
    ASSERT_TRUE(Run("cjxl", {"-d", "0", "anim.png", "anim.jxl"}));
    ASSERT_TRUE(MovingFrame(1).save(File("still.png")));
    ASSERT_TRUE(Run("cjxl", {"-d", "0", "still.png", "still.jxl"}));
    const QByteArray anim = Read(File("anim.jxl"));
    QByteArray damaged = anim;
    for (qsizetype i = 30; i < damaged.size(); i += 11)
        damaged[i] = char(damaged[i] ^ 0x5A);
    // Frames are counted from their headers: a cut inside the last frame's
    // data may open, and then that frame fails.
    struct TBroken {
        const char* name;
        QByteArray data;
        bool mayOpen;
    };
    const std::vector<TBroken> cases = {
        {"a still picture", Read(File("still.jxl")), false},
        {"cut after the first frame", anim.left(anim.size() * 2 / 3), true},
        {"cut in the headers", anim.left(20), false},
        {"damaged frames", damaged, true},
    };
    for (const TBroken& c : cases) {
        SCOPED_TRACE(c.name);
        const int opened = Survive("jxl.spi", c.data);
        if (!c.mayOpen) {
            EXPECT_NE(opened, SPI_SUCCESS);
        }
    }
}

TEST_F(AnimationsTest, AvifSequenceFramesPlayAsAvifdecShowsThem)
{
    const QStringList frames = SaveFrames(5);
    const int delays[] = {40, 100, 10, 250, 70};
    for (const QString depth : {"8", "10"}) {
        SCOPED_TRACE(depth.toStdString());
        // avifenc's timescale in ms, a duration before each frame.
        QStringList encode = {"-s", "10", "-d", depth, "--timescale", "1000"};
        for (int i = 0; i < frames.size(); ++i)
            encode += QStringList{"--duration", QString::number(delays[i]), frames[i]};
        ASSERT_TRUE(Run("avifenc", encode + QStringList{"anim.avif"}));
        TReference ref;
        for (int i = 0; i < frames.size(); ++i) {
            const QString name = QStringLiteral("ref%1.png").arg(i);
            ASSERT_TRUE(Run("avifdec", {"-d", "8", "--index", QString::number(i), "anim.avif", name}));
            ref.Frames.push_back(Reference(name));
            ref.Delays.push_back(delays[i]);
        }
        const QByteArray data = Read(File("anim.avif"));
        ExpectPlaysAsReference("heif.spi", data, ref, 1, 0);

        // The first frame in the colours of the still picture, which libheif
        // decodes (rounding 10 bits to 8 a little differently).
        const TFrameExports api("heif.spi");
        TFrameSet set(api, data);
        ASSERT_EQ(set.Result, SPI_SUCCESS);
        EXPECT_LE(MaxDifference(set.Frame(0), Decode(data)), depth == "8" ? 1 : 2);
    }
}

TEST_F(AnimationsTest, AvifStillsAndBrokenSequencesEndCleanly)
{
    const QStringList frames = SaveFrames(3);
    ASSERT_TRUE(RunAll({{"avifenc", "-s", "10", frames[0], frames[1], frames[2], "anim.avif"},
                        {"avifenc", "-s", "10", frames[0], "still.avif"},
                        {"heif-enc", "-q", "90", frames[0], "-o", "still.heic"}}));
    const QByteArray anim = Read(File("anim.avif"));
    QByteArray damaged = anim;
    for (qsizetype i = 300; i < damaged.size(); i += 13)
        damaged[i] = char(damaged[i] ^ 0x5A);
    // The sample table's counts, big-endian after the box type: stsz's
    // count of sample sizes (which follow it), stts's first run of samples.
    auto withCount = [&](const char* box, qsizetype offset, uint32_t count) {
        QByteArray data = anim;
        const qsizetype at = data.indexOf(box);
        EXPECT_GT(at, 0) << box;
        for (int i = 0; i < 4 && at > 0; ++i)
            data[at + offset + i] = char((count >> (24 - 8 * i)) & 0xFF);
        return data;
    };
    struct TBroken {
        const char* name;
        QByteArray data;
        bool mayOpen;
    };
    const std::vector<TBroken> cases = {
        {"more sample sizes claimed than the data holds", withCount("stsz", 12, 200000), false},
        {"a run of samples longer than the sequence", withCount("stts", 12, 200000), true},
        {"a still AVIF", Read(File("still.avif")), false},
        {"a HEIC", Read(File("still.heic")), false},
        {"cut after the first frame", anim.left(anim.size() * 2 / 3), true},
        {"cut in the headers", anim.left(200), false},
        {"damaged frames", damaged, true},
    };
    for (const TBroken& c : cases) {
        SCOPED_TRACE(c.name);
        const int opened = Survive("heif.spi", c.data);
        if (!c.mayOpen) {
            EXPECT_NE(opened, SPI_SUCCESS);
        }
    }
}

TEST_F(AnimationsTest, AvifSequenceFramesAreCutTurnedAndMirroredAsTheStill)
{
    // The still picture is libheif's, which applies the clean aperture, the
    // rotation and the mirroring; every frame must sit on the same canvas.
    // Opaque frames: avifenc leaves the still's alpha out when it turns.
    const QStringList frames = {"c0.png", "c1.png"};
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Source(TSource::Color, i * 5).save(File(frames[i])));
    const std::vector<QStringList> transforms = {
        {"--irot", "1"},
        {"--irot", "2", "--imir", "0"},
        {"--irot", "3", "--imir", "1"},
        {"--imir", "1"},
        {"--crop", "6,4,40,30"},
        {"--crop", "6,4,40,30", "--irot", "1", "--imir", "0"},
    };
    const TFrameExports api("heif.spi");
    for (const QStringList& transform : transforms) {
        SCOPED_TRACE(transform.join(' ').toStdString());
        ASSERT_TRUE(Run("avifenc", QStringList{"-s", "10"} + transform + frames + QStringList{"anim.avif"}));
        const QByteArray data = Read(File("anim.avif"));
        const QImage still = Decode(data);
        ASSERT_FALSE(still.isNull());
        TFrameSet set(api, data);
        ASSERT_EQ(set.Result, SPI_SUCCESS);
        EXPECT_EQ(QSize(set.Info.width, set.Info.height), still.size());
        EXPECT_LE(MaxDifference(set.Frame(0), still), 1);
        EXPECT_EQ(set.Frame(1).size(), still.size());
    }
}

TEST_F(AnimationsTest, JxlDelaysFollowTheTickRateAndPlaysTheLoopCount)
{
    std::vector<QImage> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(MovingFrame(i));
    struct TCase {
        uint32_t rate, loops;
        std::vector<uint32_t> ticks;
        std::vector<int32_t> delays;
    };
    const std::vector<TCase> cases = {
        {30, 3, {1, 3, 30}, {33, 100, 1000}},
        {1000, 0, {40, 1, 2500}, {40, 1, 2500}},
        {1, 1, {2, 1, 7}, {2000, 1000, 7000}},
    };
    const TFrameExports api("jxl.spi");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.rate);
        const QByteArray data = JxlAnimation(frames, c.rate, c.loops, c.ticks);
        ASSERT_FALSE(data.isEmpty());
        TFrameSet set(api, data);
        ASSERT_EQ(set.Result, SPI_SUCCESS);
        EXPECT_EQ(set.Info.count, 3);
        EXPECT_EQ(set.Info.playCount, int(c.loops));
        for (int i = 0; i < 3; ++i) {
            int32_t delay = -1;
            EXPECT_EQ(MaxDifference(set.Frame(i, &delay), OnBack(frames[size_t(i)])), 0);
            EXPECT_EQ(delay, c.delays[size_t(i)]);
        }
    }
}
