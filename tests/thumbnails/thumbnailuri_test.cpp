// The cache name of a file must be the one the rest of the desktop computes,
// so the URI is checked against GLib's own g_filename_to_uri (GLib is on
// every machine Qt runs on; loaded here only, as the oracle).

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "thumbnails/ThumbnailUri.h"

namespace {

using TFilenameToUri = char* (*)(const char*, const char*, void**);
using TFree = void (*)(void*);

QByteArray GlibUri(const QByteArray& path)
{
    static void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!glib)
        return {};
    static auto toUri = reinterpret_cast<TFilenameToUri>(dlsym(glib, "g_filename_to_uri"));
    static auto free = reinterpret_cast<TFree>(dlsym(glib, "g_free"));
    char* uri = toUri(path.constData(), nullptr, nullptr);
    const QByteArray result(uri);
    free(uri);
    return result;
}

} // namespace

TEST(ThumbnailUri, SpeltAsGlibSpellsIt)
{
    const char* paths[] = {
        "/home/u/a.jpg",
        "/tmp/with space/日本語の写真.png",
        "/x/a+b&c=d@e$f,g;h#i?j%k[l]~m!n'o(p)q*r:s.jpg",
        "/tmp/tab\there/new\nline/quote\"back\\slash",
        "/tmp/^`{|}<>.gif",
        "/tmp/\x7f\x01.bmp",
    };
    for (const char* path : paths) {
        const QByteArray expected = GlibUri(QByteArray(path));
        ASSERT_FALSE(expected.isEmpty()) << "GLib not loaded";
        EXPECT_EQ(ThumbnailUri::FromPath(QString::fromUtf8(path)), expected) << path;
    }
}

TEST(ThumbnailUri, CacheNameIsTheHexMd5OfTheUri)
{
    // The example of the thumbnail rules themselves.
    EXPECT_EQ(ThumbnailUri::CacheName("file:///home/jens/photos/me.png"),
              QStringLiteral("c6ee772d9e49320e97ec29a7eb5b1697.png"));
}
