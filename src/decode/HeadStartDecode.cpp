#include "decode/HeadStartDecode.h"

#include <QFileInfo>

#include "decode/DecodeLog.h"
#include "decode/DecodePicture.h"
#include "decode/TZorvinImageType.h"
#include "platform/NativePath.h"

namespace {

// This thread runs while the application object is being built, so it uses
// only code that needs none of Qt's global state: the file is read with
// POSIX calls (no QFile, which is a QObject), and only formats whose decoders
// are our own are taken. ICO files may hold PNG entries that need Qt's image
// plug-ins, and BMP's alpha conversion may use Qt's thread pool; those are
// left to the loader.
void Keep(TBufImage* slot, TDecodeResult result)
{
    StoreResult(std::move(result), *slot);
}

} // namespace

THeadStartDecode::THeadStartDecode(const QString& path, const TDecodeParams& params) : Params(params)
{
    // Plug-ins are not loaded yet: only the built-in readers are used, and a
    // file a plug-in would take is left to the loader.
    Params.SusieExtensions = nullptr;
    Params.Plugins = nullptr;
    if (NativePath::KindOf(path) != NativePath::TKind::File)
        return;
    Path = QFileInfo(path).absoluteFilePath();
    const TPictureKind kind = KindOfName(path, nullptr);
    if (kind != TPictureKind::Jpeg && kind != TPictureKind::Gif)
        return;  // perhaps the plug-ins' (ExpectPlugins)
    HasResult = true;
    Worker = std::thread([this, kind] {
        try {
            Keep(&Result, DecodeFile(Path, kind, Params));
        } catch (...) {
            // Out of memory: nothing is handed over, the loader decodes the
            // file again.
            Result = TBufImage();
            Path.clear();
        }
    });
}
THeadStartDecode::~THeadStartDecode()
{
    if (Worker.joinable())
        Worker.join();
}

void THeadStartDecode::Join()
{
    if (Worker.joinable()) {
        Worker.join();
        Finished = true;
    }
}

bool THeadStartDecode::Matches(const QString& path, const TDecodeParams& params) const
{
    return HasResult && path == Path && params.AutoRotate == Params.AutoRotate
        && params.OrientAll == Params.OrientAll && params.BackColor == Params.BackColor && params.ScreenSize == Params.ScreenSize
        && params.ManageColor == Params.ManageColor && params.MonitorProfile == Params.MonitorProfile
        && params.Page == Params.Page
        && params.FullSize == Params.FullSize
        && TZorvinImageType(path, params.SusieExtensions).IsSusie() == BySusie;
}

void THeadStartDecode::ExpectPlugins()
{
    std::lock_guard lock(Lock);
    AwaitsPlugins = !HasResult && !Path.isEmpty();
}

void THeadStartDecode::DecodeWithPlugins(const TSPIs* plugins, const TPluginExtensions* extensions)
{
    std::lock_guard lock(Lock);
    if (!AwaitsPlugins)
        return;
    // Take waits until this ends, whatever it finds.
    struct TDone {
        THeadStartDecode* Head;
        ~TDone()
        {
            Head->AwaitsPlugins = false;
            Head->PluginsDone.notify_all();
        }
    } done{this};
    if (!plugins || !TZorvinImageType(Path, extensions).IsSusie())
        return;  // not theirs: the loader reads it as usual
    HasResult = true;
    BySusie = true;
    try {
        // POSIX reading, as for the built-in formats: this runs while the
        // application object is being built.
        TDecodeParams params = Params;
        params.Plugins = plugins;
        Keep(&Result, DecodeFile(Path, TPictureKind::Plugin, params));
    } catch (...) {
        Result = TBufImage();
        Path.clear();
    }
}

bool THeadStartDecode::Take(const QString& path, const TDecodeParams& params, TBufImage* slot)
{
    std::unique_lock lock(Lock);
    PluginsDone.wait(lock, [this] { return !AwaitsPlugins; });
    Join();
    const bool same = Matches(path, params);
    Path.clear();
    TBufImage result = std::move(Result);
    Result = TBufImage();
    if (!same)
        return false;
    slot->TakeDecodeOf(result);
    slot->Loaded = true;
    // Logged here, on the loader's thread: the head start ran before the
    // application object (and the logging rules) existed.
    if (result.Status != TDecodeStatus::Ok)
        qCWarning(lcDecode) << "cannot show" << path << ":" << StatusName(result.Status);
    return true;
}

QImage THeadStartDecode::Peek(const QString& path, const TDecodeParams& params)
{
    // A plug-in's decode holds the lock: the window does not wait for it.
    std::unique_lock lock(Lock, std::try_to_lock);
    if (!lock.owns_lock())
        return QImage();
    Join();
    if (!Matches(path, params) || Result.Animated)
        return QImage();
    return Result.Bitmap;
}
