// Our codec plug-ins decode on several threads (ThreadKit): the pixels must
// not depend on how many. Each case's file is decoded by two copies of the
// plug-in, each loaded from a folder of its own so that each decides its
// thread count (ZORVIN_SPI_THREADS, read at its first call) by itself: one
// thread, which for HEIF is libheif's own HEVC decoder, and four.

#include "PluginTest.h"

#include <dlfcn.h>

#include <thread>

#include <QDir>

#include "decode/DecodeThreads.h"

namespace {

// A plug-in copied, with its codec module where it has one, into a folder
// and loaded from there with the given thread count.
class TCopy {
public:
    TCopy(const QString& name, int threads)
    {
        const QStringList files = QDir(BuildDir).entryList({name + ".spi", name + "-codec.so"}, QDir::Files);
        for (const QString& file : files)
            EXPECT_TRUE(QFile::copy(BuildDir + file, Dir.path() + "/" + file));
        qputenv("ZORVIN_SPI_THREADS", QByteArray::number(threads));
        Handle = dlopen(QFile::encodeName(Dir.path() + "/" + name + ".spi").constData(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(Handle, nullptr) << dlerror();
    }
    ~TCopy()
    {
        if (Handle)
            dlclose(Handle);
        qunsetenv("ZORVIN_SPI_THREADS");
    }
    TCopy(const TCopy&) = delete;
    TCopy& operator=(const TCopy&) = delete;

    // The info header and the pixel rows as delivered; empty on failure.
    QByteArray Picture(const QByteArray& bytes)
    {
        auto get = reinterpret_cast<SPI_GetPicture>(dlsym(Handle, "GetPicture"));
        HLOCAL info = nullptr, bits = nullptr;
        if (!get || get(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &info, &bits, nullptr, 0) != SPI_SUCCESS)
            return {};
        return Blocks(info, bits);
    }

    // Frame index of the animation, as Picture.
    QByteArray Frame(const QByteArray& bytes, int index)
    {
        auto open = reinterpret_cast<SPI_OpenFrames>(dlsym(Handle, "OpenFrames"));
        auto frame = reinterpret_cast<SPI_GetFrame>(dlsym(Handle, "GetFrame"));
        auto close = reinterpret_cast<SPI_CloseFrames>(dlsym(Handle, "CloseFrames"));
        void* frames = nullptr;
        SPI_FrameSetInfo set{};
        if (!open || !frame || !close
            || open(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &frames, &set) != SPI_SUCCESS)
            return {};
        HLOCAL info = nullptr, bits = nullptr;
        int32_t delay = 0;
        QByteArray out;
        for (int i = 0; i <= index && out.isEmpty(); ++i) {
            if (frame(frames, i, &info, &bits, &delay, nullptr, 0) != SPI_SUCCESS)
                break;
            if (i == index)
                out = Blocks(info, bits);
            else
                LocalFree(info), LocalFree(bits);
        }
        close(frames);
        return out;
    }

private:
    static QByteArray Blocks(HLOCAL info, HLOCAL bits)
    {
        QByteArray out(static_cast<const char*>(LocalLock(info)), qsizetype(LocalSize(info)));
        out.append(static_cast<const char*>(LocalLock(bits)), qsizetype(LocalSize(bits)));
        LocalFree(info);
        LocalFree(bits);
        return out;
    }

    QTemporaryDir Dir;
    void* Handle = nullptr;
};

class ThreadsTest : public TPluginTest {};

struct TCase {
    const char* name;
    const char* plugin;
    TSource source;
    std::vector<QStringList> commands;  // make out.* from src.png and src2.png
    const char* file;
    int frame;  // -1: the picture; else that frame through the frame exports
};

} // namespace

TEST_F(ThreadsTest, PixelsOfOneThreadAndOfSeveralAreTheSame)
{
    const std::vector<TCase> cases = {
        {"heic 8-bit 4:2:0", "heif", TSource::Color, {{"heif-enc", "-q", "80", "src.png", "-o", "out.heic"}}, "out.heic", -1},
        {"heic 4:4:4", "heif", TSource::Color,
         {{"heif-enc", "-q", "80", "-p", "chroma=444", "src.png", "-o", "out.heic"}}, "out.heic", -1},
        {"heic 10-bit", "heif", TSource::Color,
         {{"convert", "src.png", "PNG48:src48.png"}, {"heif-enc", "-b", "10", "-q", "80", "src48.png", "-o", "out.heic"}},
         "out.heic", -1},
        {"heic with alpha", "heif", TSource::ColorAlpha, {{"heif-enc", "-q", "80", "src.png", "-o", "out.heic"}},
         "out.heic", -1},
        {"avif sequence, second frame", "heif", TSource::Color, {{"avifenc", "-s", "10", "src.png", "src2.png", "out.avif"}},
         "out.avif", 1},
        {"jxl lossy", "jxl", TSource::Color, {{"cjxl", "-d", "1", "-e", "3", "src.png", "out.jxl"}}, "out.jxl", -1},
        {"jxl lossless alpha", "jxl", TSource::ColorAlpha, {{"cjxl", "-d", "0", "-e", "1", "src.png", "out.jxl"}},
         "out.jxl", -1},
        {"webp lossy alpha", "webp", TSource::ColorAlpha,
         {{"cwebp", "-quiet", "-q", "80", "-exact", "src.png", "-o", "out.webp"}}, "out.webp", -1},
    };
    // Big enough for many rows of HEVC blocks and many JPEG XL groups.
    const QSize size(1000, 700);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Source(c.source, 0, size).save(File("src.png")));
        ASSERT_TRUE(Source(c.source, 5, size).save(File("src2.png")));
        if (!RunAll(c.commands))
            continue;
        const QByteArray bytes = Read(File(c.file));
        auto decode = [&](int threads) {
            TCopy copy(c.plugin, threads);
            return c.frame < 0 ? copy.Picture(bytes) : copy.Frame(bytes, c.frame);
        };
        const QByteArray one = decode(1);
        ASSERT_GT(one.size(), 40 + size.width() * size.height() * 4 - 1);
        const QByteArray four = decode(4);
        EXPECT_TRUE(one == four) << "the pixels differ";
    }
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

// The viewer asks for one thread while it decodes a neighbour ahead
// (GetDecodeThreads): the JPEG XL plug-in then starts no workers. They are
// counted in the progress call after the header, when libjxl's runner is
// up.
TEST_F(ThreadsTest, ANeighbourDecodedAheadStartsNoWorkers)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: one thread either way";
    ASSERT_TRUE(Source(TSource::Color, 0, QSize(600, 400)).save(File("src.png")));
    ASSERT_TRUE(Run("cjxl", {"-d", "1", "-e", "3", "src.png", "out.jxl"}));
    const QByteArray bytes = Read(File("out.jxl"));
    void* spi = dlopen(QFile::encodeName(BuildDir + "jxl.spi").constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(spi, nullptr) << dlerror();
    auto get = reinterpret_cast<SPI_GetPicture>(dlsym(spi, "GetPicture"));
    static int mostThreads = 0;
    auto countThreads = [](int, int, intptr_t) {
        mostThreads = std::max(mostThreads, int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()));
        return 0;
    };
    auto decode = [&](int asked) {
        const DecodeThreads::TScope scope(asked);
        mostThreads = 0;
        HLOCAL info = nullptr, bits = nullptr;
        EXPECT_EQ(get(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &info, &bits, countThreads, 0), SPI_SUCCESS);
        LocalFree(info);
        LocalFree(bits);
        return mostThreads;
    };
    const int before = int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    EXPECT_EQ(decode(1), before);
    EXPECT_GE(decode(0), before + 2);
    EXPECT_EQ(decode(1), before);
    dlclose(spi);
}
