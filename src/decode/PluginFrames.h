#pragma once

// The frames of an animation a plug-in reads (APNG, animated WebP, JPEG XL,
// AVIF sequences), through its optional OpenFrames / GetFrame / CloseFrames.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <memory>

#include "decode/GifDecoder.h"

class TInSPI;
class TSPIs;

namespace PluginFrames {

// Asks the plug-in that has just decoded these bytes for their frames, on
// the calling thread. Every frame is held when count x canvas x 4 fits the
// budget; else the animation keeps the bytes and the plug-in's handle and
// has its frames made as they are played (the handle closed with it), the
// last one shown again while another thread is inside the plug-in; only its
// first frame is made here, the others' delays are learnt as they are made.
// Null for a plug-in without the exports, data of one frame, a set of
// pages, a set whose frames do not fit even streamed, a held set of fewer
// than two readable frames and a streamed one whose first frame cannot be
// read: the caller's single picture stays.
std::unique_ptr<TGifAnimation> OpenAnimation(TInSPI& spi, QByteArray bytes, uint32_t backColor,
                                             int64_t budgetBytes = GifDecoder::FrameBudgetBytes);

// The same in two steps: the set is opened and judged now (headers only,
// so that data of one frame or of pages keeps nothing), its frames made when
// the result is called, once. Null where OpenAnimation would give null
// before making frames. pageCount, where given, receives the count of a
// document of pages (0 for any other data).
TFramesLater OpenAnimationLater(TInSPI& spi, QByteArray bytes, uint32_t backColor,
                                int64_t budgetBytes = GifDecoder::FrameBudgetBytes, int* pageCount = nullptr);

// One page of a document of pages (a multi-page TIFF).
struct TPage {
    QImage Picture;  // null when the page cannot be read or is out of range
    int Count = 0;   // the document's pages; 0 for data that is no document of pages
    QByteArray Profile;  // the ICC profile of Picture's colours as the plug-in reports it; empty: sRGB
};

// Page `index` (from 0) of the data, asked of the first enabled plug-in that
// reads the data and calls it a document of pages; in the colours the
// plug-in names for the data (as its first page), transparency on
// backColor. For the loader's thread: it decodes the whole page.
TPage DecodePage(const QByteArray& bytes, const TSPIs* plugins, int index, uint32_t backColor);

// SPI_FrameSetInfo's playCount (0 for ever, n plays) as a GIF loop count.
int LoopCountOfPlays(int playCount);

} // namespace PluginFrames
