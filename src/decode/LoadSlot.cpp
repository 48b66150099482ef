#include "decode/DecodePicture.h"
#include "decode/uImageReaders.h"

// The reader of each kind (KindOfName decides, the first matching row wins).
static std::unique_ptr<TZVImageReader> ChooseReader(TBufImage* slot, const QString& path,
                                                    const TDecodeParams& params)
{
    switch (KindOfName(path, params.SusieExtensions)) {
    case TPictureKind::Plugin: {
        auto reader = std::make_unique<TZVSusie>(slot, path);
        reader->AutoRotate = params.AutoRotate;
        reader->BackColor = params.BackColor;
        reader->Plugins = params.Plugins;
        return reader;
    }
    case TPictureKind::Jpeg: {
        auto reader = std::make_unique<TZVJpeg>(slot, path);
        reader->AutoRotate = params.AutoRotate;
        reader->ScreenSize = params.ScreenSize;
        return reader;
    }
    case TPictureKind::Bmp:
        return std::make_unique<TZVBmp>(slot, path);
    case TPictureKind::Gif:
        return std::make_unique<TZVGif>(slot, path);
    case TPictureKind::Ico: {
        auto reader = std::make_unique<TZVIco>(slot, path);
        reader->BackColor = params.BackColor;
        return reader;
    }
    case TPictureKind::None:
        break;
    }
    return nullptr;
}

void LoadSlot(TBufImage* slot, const QString& path, const TDecodeParams& params)
{
    // Constructing the reader opens the file; destroying it marks the slot
    // Loaded, whatever Read achieved. A name no reader takes leaves the slot
    // untouched.
    if (auto reader = ChooseReader(slot, path, params)) {
        reader->ManageColor = params.ManageColor;
        reader->MonitorProfile = params.MonitorProfile;
        reader->Read();
    }
}
