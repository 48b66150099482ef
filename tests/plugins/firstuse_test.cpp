// The HEIF and JPEG XL plug-ins load their codec libraries on first use: the
// .spi answers GetPluginInfo and IsSupported by itself and opens its codec
// module (<name>-codec.so beside it) at the first other call.

#include "PluginTest.h"

#include <dlfcn.h>

#include <QDir>

namespace {

// Whether a shared object whose file name starts with `library` is mapped.
bool Mapped(const char* library)
{
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return true;
    return maps.readAll().contains(QByteArray("/") + library);
}

template <class F>
F Export(void* handle, const char* name)
{
    return reinterpret_cast<F>(dlsym(handle, name));
}

struct TPlugin {
    const char* name;
    std::vector<const char*> libraries;  // the codec libraries it must not map early
    QStringList make;                    // writes out.* from src.png
    const char* file;
};

const std::vector<TPlugin> Lazy = {
    {"heif", {"libheif.so", "libde265.so", "libdav1d.so", "libavif.so"},
     {"heif-enc", "-q", "80", "src.png", "-o", "out.heic"}, "out.heic"},
    {"jxl", {"libjxl.so", "libjxl_threads.so", "libhwy.so"}, {"cjxl", "-d", "1", "src.png", "out.jxl"}, "out.jxl"},
};

class FirstUseTest : public TPluginTest {
protected:
    // In a fresh process: the .spi named, asked for its texts and whether it
    // reads the file, maps none of the libraries; its GetPicture then maps
    // them all and delivers the picture.
    static void LoadsOnFirstUse(const TPlugin& plugin, const QByteArray& bytes)
    {
        for (const char* library : plugin.libraries) {
            if (Mapped(library))
                std::_Exit(10);  // the test program has it already: it proves nothing
        }
        void* spi = dlopen(QFile::encodeName(BuildDir + plugin.name + ".spi").constData(), RTLD_NOW | RTLD_LOCAL);
        if (!spi)
            std::_Exit(11);
        char text[256];
        std::vector<char> header(SPI_HEADER_SIZE, 0);
        std::memcpy(header.data(), bytes.constData(), std::min<size_t>(header.size(), size_t(bytes.size())));
        if (Export<SPI_GetPluginInfo>(spi, "GetPluginInfo")(1, text, sizeof text) <= 0
            || !Export<SPI_IsSupported>(spi, "IsSupported")("", header.data()))
            std::_Exit(12);
        for (const char* library : plugin.libraries) {
            if (Mapped(library))
                std::_Exit(13);
        }
        HLOCAL info = nullptr, bits = nullptr;
        if (Export<SPI_GetPicture>(spi, "GetPicture")(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &info, &bits,
                                                      nullptr, 0)
            != SPI_SUCCESS)
            std::_Exit(14);
        LocalFree(info);
        LocalFree(bits);
        for (const char* library : plugin.libraries) {
            if (!Mapped(library) && std::strcmp(library, "libavif.so") != 0)
                std::_Exit(15);  // libavif is linked, so mapped, but any library would do
        }
        std::_Exit(0);
    }
};

} // namespace

TEST_F(FirstUseTest, TheCodecLibrariesAreMappedOnlyByTheFirstDecode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const TPlugin& plugin : Lazy) {
        SCOPED_TRACE(plugin.name);
        ASSERT_TRUE(Source(TSource::Color).save(File("src.png")));
        if (!Run(plugin.make.front(), plugin.make.mid(1)))
            continue;
        const QByteArray bytes = Read(File(plugin.file));
        // 10: mapped by the test itself, 11: not loaded, 12: texts or
        // signature refused, 13: mapped by them, 14: no picture, 15: not
        // mapped by the decode.
        EXPECT_EXIT(LoadsOnFirstUse(plugin, bytes), ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(FirstUseTest, WithoutItsCodecModuleAPluginReadsNothingAndStaysUp)
{
    ASSERT_TRUE(Source(TSource::Color).save(File("src.png")));
    for (const TPlugin& plugin : Lazy) {
        SCOPED_TRACE(plugin.name);
        QTemporaryDir alone;
        const QString spiPath = alone.path() + "/" + plugin.name + ".spi";
        ASSERT_TRUE(QFile::copy(BuildDir + plugin.name + ".spi", spiPath));
        if (!Run(plugin.make.front(), plugin.make.mid(1)))
            continue;
        const QByteArray bytes = Read(File(plugin.file));
        void* spi = dlopen(QFile::encodeName(spiPath).constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(spi, nullptr) << dlerror();
        char text[256];
        EXPECT_GT(Export<SPI_GetPluginInfo>(spi, "GetPluginInfo")(2, text, sizeof text), 0);
        PictureInfo info{};
        EXPECT_EQ(Export<SPI_GetPictureInfo>(spi, "GetPictureInfo")(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &info),
                  SPI_NOT_SUPPORT);
        HLOCAL header = nullptr, bits = nullptr;
        EXPECT_EQ(Export<SPI_GetPicture>(spi, "GetPicture")(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &header,
                                                            &bits, nullptr, 0),
                  SPI_NOT_SUPPORT);
        void* frames = nullptr;
        SPI_FrameSetInfo set{};
        EXPECT_EQ(Export<SPI_OpenFrames>(spi, "OpenFrames")(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &frames, &set),
                  SPI_NOT_SUPPORT);
        EXPECT_EQ(frames, nullptr);
        dlclose(spi);
    }
    EXPECT_EQ(LocalMemoryBlockCount(), 0u);
}

// The .spi's own signature check answers as the codec module's (the plug-in
// built whole) for every kind of header.
TEST_F(FirstUseTest, TheFrontRecognisesWhatItsCodecReads)
{
    auto ftyp = [](const char* major, std::vector<const char*> compatible) {
        QByteArray box(4, '\0');
        box += "ftyp";
        box += major;
        box += QByteArray(4, '\0');  // minor version
        for (const char* brand : compatible)
            box += brand;
        box[3] = char(box.size());
        return box;
    };
    const std::vector<std::pair<const char*, std::vector<QByteArray>>> headers = {
        {"heif",
         {ftyp("heic", {"mif1", "heic"}), ftyp("heix", {}), ftyp("mif1", {"heic"}), ftyp("avif", {}),
          ftyp("msf1", {"hevc"}), ftyp("hevc", {}), ftyp("avis", {}), ftyp("mif2", {"avif"}),
          ftyp("mif2", {"heic"}), ftyp("isom", {"avis"}), ftyp("isom", {"mp41"}), ftyp("jpeg", {}),
          ftyp("crx ", {}), QByteArray("\0\0\0\x18" "ftxp" "heic", 12), QByteArray("GIF89a"), QByteArray()}},
        {"jxl",
         {QByteArray("\xFF\x0A\xFA\x1F", 4), QByteArray("\0\0\0\x0CJXL \x0D\x0A\x87\x0A", 12),
          QByteArray("\0\0\0\x0CJXL \x0D\x0A\x87\x0B", 12), QByteArray("\xFF\xD8\xFF\xE0", 4), QByteArray("\xFF", 1),
          QByteArray("\x0A\xFF", 2), QByteArray()}},
    };
    for (const auto& [name, cases] : headers) {
        void* front = dlopen(QFile::encodeName(BuildDir + name + ".spi").constData(), RTLD_NOW | RTLD_LOCAL);
        void* codec = dlopen(QFile::encodeName(BuildDir + name + "-codec.so").constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(front && codec) << dlerror();
        for (const QByteArray& start : cases) {
            SCOPED_TRACE(std::string(name) + " " + start.toHex().toStdString());
            std::vector<char> header(SPI_HEADER_SIZE, 0);
            std::memcpy(header.data(), start.constData(), size_t(start.size()));
            EXPECT_EQ(Export<SPI_IsSupported>(front, "IsSupported")("", header.data()),
                      Export<SPI_IsSupported>(codec, "IsSupported")("", header.data()));
        }
        // The texts are the codec's, version included.
        for (int n = 0; n < 8; ++n) {
            char a[256] = {}, b[256] = {};
            EXPECT_EQ(Export<SPI_GetPluginInfo>(front, "GetPluginInfo")(n, a, sizeof a),
                      Export<SPI_GetPluginInfo>(codec, "GetPluginInfo")(n, b, sizeof b));
            EXPECT_STREQ(a, b);
        }
        dlclose(codec);
        dlclose(front);
    }
}
