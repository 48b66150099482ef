#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <memory>

#include "decode/DecodeStatus.h"
#include "decode/GifDecoder.h"
#include "decode/PhotoFacts.h"

// The slot of one list entry: its decoded picture and the flags by which the
// loader, the image list and the view hand the picture to each other.
// The list lock guards the flags; the picture is a QImage (implicitly shared),
// so a view that holds a copy keeps it valid after the slot is emptied.
class TBufImage {
public:
    QImage Bitmap;               // empty (null) until decoded or after emptying
    bool Loaded = false;         // the reader has finished, successfully or not
    bool NotifyPending = false;  // deliver to the display when ready
    bool Animated = false;       // a GIF of more than one frame; Bitmap stays empty
    // The animation of an Animated slot, decoded with it on the loader's
    // thread; handed over (moved out) when it is shown. Null when none could
    // be decoded, or after it was handed over.
    bool Shown = false;          // the view has taken the picture since its decode
    // How the last decode ended, once Loaded; the view tells the user when
    // it is not Ok. ImageSize is the picture's size from its header when the
    // decoder learnt it (shown with a TooLarge refusal).
    TDecodeStatus Status = TDecodeStatus::Ok;
    QSize ImageSize;
    // The ICC profile the file carried (empty: none, taken as sRGB), for the
    // properties window.
    QByteArray SourceProfile;
    // The EXIF orientation the picture shows applied (1: none), and whether
    // the plug-in's codec applied it; for the properties window.
    int AppliedOrientation = 1;
    bool OrientedByCodec = false;
    // What the file's EXIF tells about the shot, for the information overlay.
    TPhotoFacts Photo;
    int64_t FileSize = 0;        // bytes, from the directory entry
    int64_t LastWriteTime = 0;   // nanoseconds since the Unix epoch (UTC)
    // Counts the emptyings, so a decode that ran while the slot was emptied
    // (refresh, re-sort) is recognised as stale and not published.
    uint64_t Generation = 0;
    // The picture's size in bytes as last learnt, from the file's header and
    // then from its decode; -1 while unknown. Emptying keeps it, so that a
    // neighbour that did not fit the prefetch budget is not decoded again
    // only to learn its size.
    int64_t PictureBytes = -1;
    // A document of pages: the page Bitmap shows (from 0) and how many there
    // are (0 for any other picture). WantedPage is the page asked for last;
    // the loader decodes it when it differs from Page. The decode function
    // reads it from the slot it is given. Emptying goes back to the first.
    int Page = 0;
    int PageCount = 0;
    int WantedPage = 0;
    // A JPEG decoded at a reduced scale for the screen: the scale's
    // denominator (2, 4 or 8); 1 for a picture at its full size.
    // WantFullSize asks the decodes of this slot for the full size (the view
    // shows the picture at its actual pixels); the decode function reads it
    // from the slot it is given. Turns counts the quarter turns clockwise the
    // user gave the picture, so that a decode at another scale gets them too.
    // Emptying forgets all three.
    int Reduction = 1;
    bool FullSizeAlways = false;  // reduced by the viewer (TDecodeResult)
    bool WantFullSize = false;
    int Turns = 0;

    // A quick preview of a picture that decodes slowly (a plug-in's
    // thumbnail item), shown in the picture's place until the picture is
    // decoded; PreviewFullSize is the size the picture will have. Asked for
    // once per decode (PreviewAsked); the decode's result drops it.
    QImage Preview;
    QSize PreviewFullSize;
    bool PreviewAsked = false;

    std::unique_ptr<TGifAnimation> Animation;
    // A plug-in animation's frames, still to be made: Bitmap (its first
    // frame) is shown meanwhile, and the loader makes them next.
    TFramesLater FramesLater;

    void ResetBitmap()
    {
        Bitmap = QImage();
        Animation.reset();
        FramesLater = nullptr;
        DropPreview();
    }
    void DropPreview()
    {
        Preview = QImage();
        PreviewFullSize = QSize();
    }
    void Reset()
    {
        Loaded = NotifyPending = Animated = Shown = false;
        Status = TDecodeStatus::Ok;
        ImageSize = QSize();
        SourceProfile.clear();
        Page = PageCount = WantedPage = 0;
        AppliedOrientation = 1;
        OrientedByCodec = false;
        Photo = TPhotoFacts();
        Reduction = 1;
        FullSizeAlways = false;
        WantFullSize = false;
        Turns = 0;
        PreviewAsked = false;
    }
    // Takes what another slot's decode produced (picture, animation, status
    // and what the decode learnt), leaving the flags alone.
    void TakeDecodeOf(TBufImage& decoded)
    {
        Bitmap = std::move(decoded.Bitmap);
        Animated = decoded.Animated;
        Animation = std::move(decoded.Animation);
        FramesLater = std::move(decoded.FramesLater);
        Status = decoded.Status;
        ImageSize = decoded.ImageSize;
        SourceProfile = std::move(decoded.SourceProfile);
        Page = decoded.Page;
        PageCount = decoded.PageCount;
        AppliedOrientation = decoded.AppliedOrientation;
        OrientedByCodec = decoded.OrientedByCodec;
        Photo = std::move(decoded.Photo);
        Reduction = decoded.Reduction;
        FullSizeAlways = decoded.FullSizeAlways;
        DropPreview();
    }
    // Eviction, refresh and re-sort empty a slot this way.
    void Empty()
    {
        ResetBitmap();
        Reset();
        ++Generation;
    }
};
