/*
 * Accepts a frame set only when every field holds; otherwise OpenFrames discards the handle and
 * reports SPI_NOT_SUPPORT.
 */
#include "FrameKit.h"

namespace PluginKit {

bool SoundFrameSet(const SPI_FrameSetInfo& info)
{
    return (info.kind == SPI_FRAMES_ANIMATION || info.kind == SPI_FRAMES_PAGES) && info.count >= 2
        && info.count <= SPI_MAX_FRAMES && info.playCount >= 0 && info.width > 0 && info.height > 0
        && Fits(info.width, info.height);
}

} // namespace PluginKit
