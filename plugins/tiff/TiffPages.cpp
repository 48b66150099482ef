/*
 * Serves the pages of a multi-directory TIFF as frames. OpenFrames opens the data once through
 * TPageSource, takes the upright size from the first directory, counts the directories and hands
 * the source to the caller. Each later Frame call moves the one shared TIFF handle to the
 * requested directory, reads it as the still picture is read, and converts its colours into the
 * first page's profile.
 */
#include "TiffPages.h"

#include "PageColours.h"
#include "TiffRead.h"

namespace TiffPages {
namespace {

class TPageSource : public PluginKit::TFrameSource {
public:
    // Source has to be declared before Tiff: the handle reads through it, and members are built in
    // declaration order (and destroyed in reverse).
    TPageSource(const uint8_t* data, size_t size) : Source{data, size, 0}, Tiff(TiffRead::Open(Source), TIFFClose)
    {
        // The profile is taken while the handle still stands at the first directory.
        if (Tiff)
            FirstColours = ProfileKit::ForRgbPixels(TiffRead::PageProfile(Tiff.get()));
    }

    bool Opened() const { return Tiff != nullptr; }
    TIFF* Get() const { return Tiff.get(); }

    int Frame(int32_t index, PluginKit::TOutput& out, int32_t&) override
    {
        TIFF* tiff = Tiff.get();
        // The next page follows the chain on; any other starts at the first.
        const bool next = TIFFCurrentDirectory(tiff) + 1 == tdir_t(index) && TIFFReadDirectory(tiff);
        // When reading on fails, or the index is any other, TIFFSetDirectory seeks the directory
        // instead; if that fails too, the frame is a read error.
        if (!next && !TIFFSetDirectory(tiff, tdir_t(index)))
            return SPI_FILE_READ_ERROR;
        const int result = TiffRead::ReadPicture(tiff, out);
        // Page 0 needs no conversion, since its profile is FirstColours itself.
        if (result == SPI_SUCCESS && index > 0)
            PageColours::Convert(ProfileKit::ForRgbPixels(TiffRead::PageProfile(tiff)), FirstColours, out);
        return result;
    }

private:
    TiffRead::TSource Source;
    std::unique_ptr<TIFF, void (*)(TIFF*)> Tiff;
    ProfileKit::TIcc FirstColours;  // what GetPictureProfile names
};

} // namespace

int OpenFrames(const uint8_t* data, size_t size, SPI_FrameSetInfo& info,
               std::unique_ptr<PluginKit::TFrameSource>& source)
{
    auto pages = std::make_unique<TPageSource>(data, size);
    if (!pages->Opened())
        return SPI_NOT_SUPPORT;
    TIFF* tiff = pages->Get();
    int64_t w = 0, h = 0;
    int depth = 0;
    // The size is taken before counting moves the handle, so it is the first page's.
    TiffRead::UprightSize(tiff, w, h, depth);
    int32_t count = 1;
    // Counting leaves the handle at the last directory read; Frame sets the directory it needs, so
    // this does not matter.
    while (count < SPI_MAX_FRAMES && TIFFReadDirectory(tiff))
        ++count;
    if (count < 2)
        return SPI_NOT_SUPPORT;
    if (!PluginKit::Fits(w, h))
        return SPI_OUT_OF_ORDER;
    info = SPI_FrameSetInfo{};
    info.kind = SPI_FRAMES_PAGES;
    info.count = count;
    info.width = int32_t(w);
    info.height = int32_t(h);
    source = std::move(pages);
    return SPI_SUCCESS;
}

} // namespace TiffPages
