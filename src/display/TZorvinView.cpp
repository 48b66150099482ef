/*
 * Controller of the image view: it owns the TImageManager that loads entries, receives its results
 * through the callbacks set in Init, and paints them onto the IViewCanvas. A still picture goes
 * from Source through BuildDisplay, which fixes the zoom, the reduced Display copy and the Scaled
 * size, to PaintStill; an animation goes to a TGifPlayer; a preview is painted scaled until the
 * picture arrives. Zoom, scroll and actual-size state are fields that every paint reads, and
 * ViewArea is refreshed through UpdateArea before a rebuild. The failure message and the page
 * indicator are drawn over the picture after each paint.
 */
#include "display/uZorvinView.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "decode/GifDecoder.h"
#include "display/TGifPlayer.h"
#include "display/ReplacementPlace.h"
#include "display/TInfoMessage.h"
#include "display/PageTexts.h"
#include "display/ViewArithmetic.h"
#include "display/uImageUtils.h"
#include "decode/TZorvinImageType.h"
#include "platform/ColorRef.h"
#include "platform/NativePath.h"
#include "settings/uOption.h"

namespace {

using ViewArithmetic::Hundredth;
using ViewArithmetic::Percent;
using ViewArithmetic::Round;

// ZoomInStep and ZoomOutStep move through this ascending table; a zoom between entries goes to its
// nearest neighbour on that side, so 120 steps in to 150 and out to 100.
constexpr int ZoomSteps[] = {30, 50, 70, 100, 150, 200, 300, 500, 700, 1000, 1500, 2000};

} // namespace

// Single-shot: each ShowPageIndicator restarts it, and its timeout erases the indicator.
TZorvinView::TZorvinView(IViewCanvas* canvas) : Canvas(canvas)
{
    PageIndicatorTimer.setSingleShot(true);
    PageIndicatorTimer.setInterval(PageIndicatorMs);
    QObject::connect(&PageIndicatorTimer, &QTimer::timeout, [this] { HidePageIndicator(); });
}

TZorvinView::~TZorvinView()
{
    StopAnimation();
    List.reset();  // stops and joins the loader
}

// Init must run before any method that reaches List or Options, since List is made here and
// Options is kept as a pointer that later paints read. The callbacks route each loader result to
// the Accept methods; the sort, order and buffer settings are copied into the list once, here.
void TZorvinView::Init(TOption* options, const TDecodeParams& params, TPostFunc post, TDecodeFunc decode,
                       TPreviewFunc preview)
{
    Options = options;
    SusieExtensions = params.SusieExtensions;
    List = std::make_unique<TImageManager>(params, std::move(post), std::move(decode), TMeasureFunc(),
                                           std::move(preview));
    List->OnImage = [this](TImageManager*, const std::shared_ptr<TBufImage>& slot) { AcceptImage(slot); };
    List->OnAnimation = [this](TImageManager*, std::unique_ptr<TGifAnimation> animation) {
        AcceptAnimation(std::move(animation));
    };
    List->OnReplaced = [this](TImageManager*, const std::shared_ptr<TBufImage>& slot) { AcceptReplaced(slot); };
    List->OnFileRewritten = [this](TImageManager*, const QString& path) {
        if (OnFileRewritten)
            OnFileRewritten(this, path);
    };
    List->OnPreview = [this](TImageManager*, const std::shared_ptr<TBufImage>& slot) { AcceptPreview(slot); };
    List->OnListChanged = [this](TImageManager*) {
        if (OnListChanged)
            OnListChanged(this);
    };
    List->SetBufferRadius(Options->Buffer);
    List->SetAutoRotate(params.AutoRotate);
    List->SetNaturalOrder(Options->NaturalOrder);
    List->SetDateTaken(Options->DateTaken);
    List->SetSort(Options->SortOrder, Options->SortAscend);
}

// ---- opening and moving ---------------------------------------------------

void TZorvinView::OpenPath(const QString& path, bool allowFolder)
{
    if (path.isEmpty())
        return;
    // The kind is asked of the system by the name's exact bytes: a name that
    // is not UTF-8 would be lost in Qt's own conversion.
    const NativePath::TKind kind = NativePath::KindOf(path);
    const QFileInfo info(path);
    // A folder opens only when the caller allows it; OnOpening hears of it before the list starts
    // reading it.
    if (allowFolder && kind == NativePath::TKind::Folder) {
        if (OnOpening)
            OnOpening(this, path);
        List->OpenFolder(info.absoluteFilePath(), true);
        return;
    }
    // A missing file with a supported extension blanks whatever was shown and leaves a CannotRead
    // failure naming the file, with -1 bytes as SetFailure uses when no size is read; a missing
    // file of any other type, or a folder here, is ignored on the next line.
    if (kind == NativePath::TKind::Missing && TZorvinImageType(path, SusieExtensions).IsSupported()) {
        // A picture named on the command line that is not there: said in
        // the view, where the picture would be.
        TakePages({});
        StopAnimation();
        Animation.reset();
        Source.reset();
        UpdateArea();
        Clear();
        Failure = TLoadFailure{NativePath::ForDisplay(info.fileName()), TDecodeStatus::CannotRead, {}, -1};
        DrawFailure();
        return;
    }
    if (kind == NativePath::TKind::Missing || kind == NativePath::TKind::Folder)
        return;
    // A supported file goes to the list by its absolute path after the old picture and failure are
    // dropped; any other file is reported through OnError and leaves the view as it is.
    if (TZorvinImageType(path, SusieExtensions).IsSupported()) {
        Source.reset();
        Failure.reset();
        List->OpenFile(info.absoluteFilePath());
    } else if (OnError) {
        OnError(this, path, QString::fromLatin1(FileNotSupported));
    }
}

QString TZorvinView::CurrentFolder() const
{
    return List->FolderPath;
}

QString TZorvinView::CurrentName() const
{
    return List->FileName;
}

int TZorvinView::ImageCount() const
{
    return List->Count();
}

QString TZorvinView::NameAt(int index) const
{
    return List->NameAt(index);
}

int TZorvinView::ImageIndex() const
{
    return List->ImageIndex;
}

bool TZorvinView::IsAtEnd() const
{
    return List->IsLast();
}

void TZorvinView::StepNext()
{
    // OnLoading hears the name of the entry about to load before the list moves, so that the
    // caller can show it while loading runs.
    if (OnLoading)
        OnLoading(this, List->NameAt(List->ImageIndex + 1));
    List->Next();
}

void TZorvinView::StepPrev()
{
    if (OnLoading)
        OnLoading(this, List->NameAt(List->ImageIndex - 1));
    List->Prev();
}

void TZorvinView::GoToIndex(int index)
{
    // With an empty list nothing is announced or loaded.
    if (List->Count() == 0)
        return;
    if (OnLoading)
        OnLoading(this, List->NameAt(index));
    List->GoTo(index);
}

// ---- zoom and scroll ------------------------------------------------------

void TZorvinView::SetActualSize(bool on)
{
    // Actual size resets the scroll and drops any explicit zoom, so that BuildDisplay chooses
    // between actual size and fit from IsActualSize alone.
    IsActualSize = on;
    ScrollPos = QPoint(0, 0);
    IsZoomed = false;
    Redraw();
    AskFullSize();
}

void TZorvinView::AskFullSize()
{
    // A full decode is asked only when the option or the entry wants it, the picture was decoded
    // reduced (Reduction above 1), and a still picture with pixels is shown.
    if (!Options || !(Options->FullResolution || FullSizeAlways) || Reduction <= 1 || Animation || !Source
        || Source->isNull())
        return;
    // Among those, only a zoom above 100 % or actual size without a zoom asks for it.
    if ((IsZoomed && CurrentZoom > 100) || (!IsZoomed && IsActualSize))
        List->WantFullSize();
}

int TZorvinView::ZoomInStep(int z)
{
    // The first step strictly above z; -1 at 2000 or more.
    for (int step : ZoomSteps) {
        if (step > z)
            return step;
    }
    return -1;
}

int TZorvinView::ZoomOutStep(int z)
{
    // The table ascends, so the last step strictly below z is kept; -1 at 30 or less.
    int found = -1;
    for (int step : ZoomSteps) {
        if (step < z)
            found = step;
    }
    return found;
}

void TZorvinView::ZoomTo(int percent)
{
    // A zoom of 0 (only an animation so far, or a fit that rounded down to 0)
    // is taken as 1 % so that the centre can be computed.
    const int z = CurrentZoom > 0 ? CurrentZoom : 1;
    const int width = ViewArea.Width;
    const int height = ViewArea.Height;
    const int sw = Scaled.width();
    const int sh = Scaled.height();
    int cx, cy;
    // Zooming out keeps the area's centre in scaled coordinates; zooming in does the same on an
    // axis where the picture overflows the area, and else takes the picture's middle on that axis.
    if (percent < z) {
        cx = width / 2 + ScrollPos.x();
        cy = height / 2 + ScrollPos.y();
    } else {
        cx = width < sw ? width / 2 + ScrollPos.x() : sw / 2;
        cy = height < sh ? height / 2 + ScrollPos.y() : sh / 2;
    }
    // The centre is turned into source pixels, then the new scroll puts it at the area's middle.
    // From 100 % to 200 % with an area of 800 x 600, Scaled 1000 x 800 and scroll (100, 50): cx
    // 500, cy 350, the visible source 400 x 300, and the scroll (600, 400).
    const long double from = z * Hundredth;
    const int32_t ux = Round(cx / from);
    const int32_t uy = Round(cy / from);
    CurrentZoom = percent;
    const long double to = percent * Hundredth;
    const int32_t vw = Round(width / to);
    const int32_t vh = Round(height / to);
    int sx = Round(to * (ux - vw / 2));
    int sy = Round(to * (uy - vh / 2));
    if (sx < 0)
        sx = 0;
    if (sy < 0)
        sy = 0;
    // Zooming out drops only the vertical scroll when the old picture fitted in height; zooming in
    // drops only the horizontal one when it fitted in width. Scaled is still the old size here,
    // since Redraw only follows.
    if (percent < z) {
        if (height >= sh)
            sy = 0;
    } else if (width >= sw) {
        sx = 0;
    }
    ScrollPos = QPoint(sx, sy);
    IsZoomed = true;
    Redraw();
    AskFullSize();
}

void TZorvinView::ScrollBy(int dx, int dy)
{
    const int sw = Scaled.width();
    const int sh = Scaled.height();
    // An axis whose scaled picture is narrower than the area does not scroll.
    if (sw < ViewArea.Width)
        dx = 0;
    if (sh < ViewArea.Height)
        dy = 0;
    // A step that would pass an edge is dropped whole.
    const int nx = ScrollPos.x() + dx;
    // Each axis is checked on its own, so a diagonal step at one edge still moves along the other
    // axis.
    if (nx >= 0 && nx + ViewArea.Width - 1 < sw)
        ScrollPos.setX(nx);
    const int ny = ScrollPos.y() + dy;
    if (ny >= 0 && ny + ViewArea.Height - 1 < sh)
        ScrollPos.setY(ny);
    // Repaints from the existing Display copy without rebuilding it.
    RefreshView(false);
}

void TZorvinView::ScrollTo(QPoint point)
{
    // The point is taken with no bounds applied; the next paint uses it as given.
    ScrollPos = point;
    RefreshView(false);
}

// ---- drawing --------------------------------------------------------------

QColor TZorvinView::BackColor() const
{
    // The stored colour is converted by ColorRef::ToRgb; 0 is used when no options are set.
    return QColor(ColorRef::ToRgb(Options ? uint32_t(Options->BackColor) : 0));
}

int TZorvinView::ReductionMode() const
{
    // Any ShrinkMode other than FastReduction, the two-stage one included, gives the quality
    // reduction for a single redraw.
    return Options && Options->ShrinkMode == FastReduction ? FastReduction : QualityReduction;
}

void TZorvinView::UpdateArea()
{
    // OnGetArea fills ViewArea in place; without a handler the area keeps its last value.
    if (OnGetArea)
        OnGetArea(this, ViewArea);
}

void TZorvinView::Clear()
{
    // Only the canvas's clip rectangle is filled, and only that rectangle is reported as changed.
    QPainter painter(&Canvas->Picture());
    const QRect clip = Canvas->ClipRect();
    painter.fillRect(clip, BackColor());
    painter.end();
    Canvas->Changed(clip);
}

QPoint TZorvinView::DrawOrigin(int w, int h) const
{
    // A side that fits is centred, else it starts at the area's edge: Width 801 and w 600 give
    // Left + 100.
    const int x = w <= ViewArea.Width ? ViewArea.Left + (ViewArea.Width - w) / 2 : ViewArea.Left;
    const int y = h <= ViewArea.Height ? ViewArea.Top + (ViewArea.Height - h) / 2 : ViewArea.Top;
    return QPoint(x, y);
}

void TZorvinView::BuildDisplay(int reduction)
{
    if (!Source)
        return;
    const int w = Source->width();
    const int h = Source->height();
    if (w == 0 || h == 0)
        return;
    int z;
    int sw;
    int sh;
    // Three ways to the zoom: an explicit zoom as set, actual size at 100 %, or a fit to the area.
    if (IsZoomed) {
        z = CurrentZoom;
        sw = Percent(z, w);
        sh = Percent(z, h);
    } else if (IsActualSize) {
        z = 100;
        sw = w;
        sh = h;
    } else {
        // Each axis is fitted on its own and the smaller zoom wins: an area of 801 x 601 and a
        // picture of 1600 x 1200 give zx 50, zy 50, so z 50.
        const int zx = Round(static_cast<long double>(ViewArea.Width) / w * 100);
        const int zy = Round(static_cast<long double>(ViewArea.Height) / h * 100);
        z = std::min(zx, zy);
        sw = Percent(z, w);
        sh = Percent(z, h);
        // A fit above 100 % is held at 100 unless EnlargePicture is set; Options is read without a
        // check here, so Init must have run.
        if (z > 100 && !Options->EnlargePicture) {
            z = 100;
            sw = w;
            sh = h;
        }
    }
    CurrentZoom = z;
    Display = QImage();
    // Below 100 % Display is a reduced copy made with the given mode, at 100 % it is the source
    // itself, and above 100 % a 1 x 1 image, since PaintStill then stretches the visible part of
    // Source directly. Scaled holds the displayed size in every case, and scrolling and painting
    // rely on it.
    if (z < 100)
        Display = StretchBitmap(*Source, sw, sh, reduction);
    else if (z == 100)
        Display = *Source;
    else
        Display = QImage(1, 1, QImage::Format_RGB32);
    Scaled = QSize(sw, sh);
}

void TZorvinView::PaintStill()
{
    if (!Source || Source->isNull())
        return;
    const int width = ViewArea.Width;
    const int height = ViewArea.Height;
    const int sw = Scaled.width();
    const int sh = Scaled.height();
    const int z = CurrentZoom;
    const QPoint origin = DrawOrigin(sw, sh);
    QPainter painter(&Canvas->Picture());
    QRect drawn;
    // Three cases: a copy that fits and is not enlarged is drawn whole at the origin; an
    // enlargement stretches the visible source rectangle; anything else draws the part of the copy
    // at the scroll.
    if (sw <= width && sh <= height && z <= 100) {
        painter.drawImage(origin, Display);
        drawn = QRect(origin, Display.size());
    } else if (z > 100 && (Options->EnlargePicture || IsZoomed)) {
        // Enlarged: only the visible part of the source is stretched.
        const long double f = z * Hundredth;
        int vw = sw;
        int vh = sh;
        if (sw > width || sh > height) {
            // The visible size in source pixels: an area of 801 x 601 at 300 % shows 267 x 200 of
            // them.
            vw = Round(width / f);
            vh = Round(height / f);
        }
        // A visible side longer than the source is cut to the source, and that axis's scroll drops
        // to 0.
        if (vw > Source->width()) {
            vw = Source->width();
            ScrollPos.setX(0);
        }
        if (vh > Source->height()) {
            vh = Source->height();
            ScrollPos.setY(0);
        }
        // Scroll in displayed pixels divided by the zoom gives the source offset: a scroll of 600
        // at 300 % starts at source column 200.
        int left = sw > width ? Round(ScrollPos.x() / f) : 0;
        int top = sh > height ? Round(ScrollPos.y() / f) : 0;
        // Keep the rectangle inside the source (rounding may reach one past
        // its edge); its size, and so the scale, stays as computed.
        left = std::clamp(left, 0, Source->width() - vw);
        top = std::clamp(top, 0, Source->height() - vh);
        // The target is the area or the scaled size, whichever is smaller on each axis;
        // StretchRect scales the source rectangle into it.
        const QRect target(0, 0, std::min(width, sw), std::min(height, sh));
        const QImage part = StretchRect(*Source, QRect(left, top, vw, vh), target, 4);
        painter.drawImage(origin, part);
        drawn = QRect(origin, part.size());
    } else {
        // A block of (Width - 1) x (Height - 1) pixels from the display copy;
        // what lies beyond the copy shows the background.
        const int sx = sw < width ? 0 : ScrollPos.x();
        const int sy = sh < height ? 0 : ScrollPos.y();
        const QRect block(sx, sy, width - 1, height - 1);
        const QRect inside = block.intersected(Display.rect());
        drawn = QRect(origin, block.size());
        // The block is filled first, so that where it reaches past the copy the background shows;
        // the copy's part is drawn offset by where it starts inside the block.
        painter.fillRect(drawn, BackColor());
        if (!inside.isEmpty())
            painter.drawImage(origin + (inside.topLeft() - block.topLeft()), Display, inside);
    }
    painter.end();
    // Only the rectangle drawn is reported as changed.
    Canvas->Changed(drawn);
}

void TZorvinView::PaintAnimation()
{
    if (!Animation)
        return;
    QSize size = Animation->CanvasSize;
    // The canvas is fitted to the area when it is larger, or always when EnlargePicture is set, so
    // that a small animation grows too.
    if (size.width() > ViewArea.Width || size.height() > ViewArea.Height || Options->EnlargePicture)
        size = FitSize(size.width(), size.height(), ViewArea.Width, ViewArea.Height);
    const QRect rect(DrawOrigin(size.width(), size.height()), size);
    // A new player is made on each call; its drawing function captures rect by value and fills it
    // with the background under every frame, so nothing of the previous frame remains.
    Player = std::make_unique<TGifPlayer>(*Animation, size, [this, rect](const QImage& frame) {
        QPainter painter(&Canvas->Picture());
        painter.fillRect(rect, BackColor());
        painter.drawImage(rect.topLeft(), frame);
        painter.end();
        Canvas->Changed(rect);
    });
    // Start draws frame 0 at once and arms the timer.
    Player->Start();
}

void TZorvinView::StopAnimation()
{
    if (Player)
        Player->Stop();
    Player.reset();
}

void TZorvinView::Redraw()
{
    RedrawWith(ReductionMode());
}

void TZorvinView::RedrawWith(int reduction)
{
    // Precedence: a preview, then an animation, then a still picture, then a failure alone.
    // OnPainted is called only after the animation and still branches.
    if (!Preview.isNull()) {
        UpdateArea();
        Clear();
        PaintPreview();
        return;
    }
    if (Animation) {
        UpdateArea();
        Clear();
        // The player is remade for the new area, so each redraw restarts the animation from frame
        // 0.
        StopAnimation();
        PaintAnimation();
    } else if (Source) {
        UpdateArea();
        BuildDisplay(reduction);
        Clear();
        PaintStill();
        // The overlays are drawn after the picture so that they stay on top.
        DrawFailure();
        DrawPageIndicator();
    } else if (Failure) {
        UpdateArea();
        Clear();
        DrawFailure();
        DrawPageIndicator();
        return;
    } else {
        return;
    }
    if (OnPainted)
        OnPainted(this);
}

void TZorvinView::RefreshView(bool full)
{
    // While HasImage is false, only a failure message is repainted, and only on a full refresh.
    if (!HasImage()) {
        if (full && Failure)
            Redraw();  // the message about a missing file stays
        return;
    }
    // A full refresh rebuilds Display for the current area and options; otherwise a still picture
    // is painted again from the existing copy, which is enough after a scroll.
    if (full) {
        Redraw();
        AskFullSize();  // FullResolution may have been turned on
    } else if (Animation) {
        Clear();
        StopAnimation();
        PaintAnimation();  // starts over from the first frame
    } else {
        PaintStill();
        DrawFailure();
        DrawPageIndicator();
    }
}

// ---- taking images over ---------------------------------------------------

void TZorvinView::ClearImage()
{
    Preview = QImage();
    TakePages({});
    Failure.reset();
    DrawFailure();  // draws nothing: tells that no message is shown any more
    Source.reset();
    Display = QImage();
    if (OnPainted)
        OnPainted(this);
    Clear();
}

void TZorvinView::SetFailure(TDecodeStatus status, QSize imageSize)
{
    if (status == TDecodeStatus::Ok) {
        Failure.reset();
        return;
    }
    const QString path = List->FolderPath + List->FileName;
    // For TooLarge without dimensions from the decoder, the failure carries the file's size on
    // disk instead; -1 otherwise.
    const int64_t bytes = status == TDecodeStatus::TooLarge && !imageSize.isValid()
                              ? int64_t(QFileInfo(path).size())
                              : -1;
    Failure = TLoadFailure{NativePath::ForDisplay(List->FileName), status, imageSize, bytes};
}

// In the loading indicator's font and place, over what the view shows (the
// background, or the rows a truncated file gave).
void TZorvinView::DrawFailure()
{
    // Told only when it changes: this runs with every repaint.
    if (QString text = FailureMessage(); text != ToldMessage) {
        ToldMessage = std::move(text);
        if (OnMessageChanged)
            OnMessageChanged(this, ToldMessage);
    }
    if (!Failure)
        return;
    // Placed at the area's bottom right and scaled by the canvas's pixel ratio.
    TInfoMessage message(&Canvas->Picture(), Options ? uint32_t(Options->BackColor) : 0,
                         QGuiApplication::font());
    message.Right = ViewArea.Right;
    message.Bottom = ViewArea.Bottom;
    message.Scale = Canvas->PixelRatio();
    // DrawMessage returns an empty rectangle for an empty text, so nothing is reported then.
    Canvas->Changed(message.DrawMessage(LoadFailureText(*Failure)));
}

QString TZorvinView::FailureMessage() const
{
    return Failure ? LoadFailureText(*Failure) : QString();
}

void TZorvinView::AcceptImage(const std::shared_ptr<TBufImage>& slot)
{
    Preview = QImage();
    StopAnimation();
    Animation.reset();
    QImage picture;
    TDecodeStatus status = TDecodeStatus::Ok;
    QSize imageSize;
    // Read and cleared in one step, so that the early-picture match applies to this image only.
    const qint64 early = std::exchange(EarlyPicture, 0);
    Failure.reset();
    TPagePosition pages;
    // Reset first; TakePicture receives their addresses and fills them for this picture.
    Reduction = 1;
    FullSizeAlways = false;
    // A null slot or a refused take blanks the view.
    if (!slot || !List->TakePicture(slot, &picture, &status, &imageSize, &pages, &Reduction, &FullSizeAlways)) {
        ClearImage();
        return;
    }
    const bool pageChanged = TakePages(pages);
    // cacheKey matches only the image data ShowEarlyPicture drew, so a different picture of the
    // same file is drawn normally.
    if (early != 0 && picture.cacheKey() == early) {
        // The picture already on the canvas: drawing it again would only
        // flash its fast reduction before the same final pixels. The rows of
        // a truncated file still get their message.
        Source = picture;
        SetFailure(status, imageSize);
        DrawFailure();
        if (pageChanged)
            ShowPageIndicator();
        if (OnPainted)
            OnPainted(this);
        if (OnImageChanged)
            OnImageChanged(this);
        AskFullSize();
        return;
    }
    // ShowStill paints the picture before the failure is set, so that the message is drawn over
    // the result.
    ShowStill(picture);
    // The reason goes over what was drawn: the background, or the rows a
    // truncated file gave.
    SetFailure(status, imageSize);
    DrawFailure();
    if (pageChanged)
        ShowPageIndicator();
    else
        DrawPageIndicator();  // a page turned again while its number shows
    if (OnImageChanged)
        OnImageChanged(this);
    AskFullSize();
}

void TZorvinView::AcceptReplaced(const std::shared_ptr<TBufImage>& slot)
{
    if (!Preview.isNull()) {
        AcceptImage(slot);  // a preview's place is the fresh picture's
        return;
    }
    if (Animation || !Source || Source->isNull()) {
        AcceptImage(slot);  // nothing shown to keep the place of
        return;
    }
    QImage picture;
    TDecodeStatus status = TDecodeStatus::Ok;
    QSize imageSize;
    int reduction = 1;
    bool fullSizeAlways = false;
    if (!slot || !List->TakePicture(slot, &picture, &status, &imageSize, nullptr, &reduction, &fullSizeAlways)) {
        AcceptImage(slot);
        return;
    }
    if (picture.isNull()) {
        AcceptImage(slot);  // the rewritten file cannot be shown: only the reason is
        return;
    }
    UpdateArea();
    // The shown state is taken before Source is overwritten; Place turns it into the new picture's
    // zoom and scroll.
    const ReplacementPlace::TShown shown{Source->size(), Reduction, IsActualSize, IsZoomed, CurrentZoom, ScrollPos};
    const ReplacementPlace::TPlace place =
        ReplacementPlace::Place(QSize(ViewArea.Width, ViewArea.Height), shown, picture.size(), reduction);
    Source = picture;
    Reduction = reduction;
    FullSizeAlways = fullSizeAlways;
    // The picture drawn early is no longer the one shown, so a later AcceptImage does not skip its
    // drawing.
    EarlyPicture = 0;
    // IsZoomed and IsActualSize stay as they were, so a fitted picture is fitted again by
    // BuildDisplay whatever zoom Place returned.
    CurrentZoom = place.Zoom;
    ScrollPos = place.Scroll;
    SetFailure(status, imageSize);
    Redraw();
    if (OnImageChanged)
        OnImageChanged(this);
    AskFullSize();
}

void TZorvinView::AcceptPreview(const std::shared_ptr<TBufImage>& slot)
{
    QImage preview;
    QSize full;
    // The start file's picture, drawn early, is never covered by its preview.
    if (EarlyPicture != 0 || !List->TakePreview(slot, &preview, &full) || full.isEmpty())
        return;
    // A non-null Preview makes RedrawWith paint the preview until ShowStill or AcceptImage clears
    // it.
    StopAnimation();
    Preview = std::move(preview);
    PreviewFull = full;
    UpdateArea();
    Clear();
    PaintPreview();
}

// The picture's place as ShowStill will choose it: zoom and actual size as
// they stand unless ResetZoom drops them, the scroll at the top-left.
QRect TZorvinView::PreviewPlace(QSize fullSize) const
{
    const int w = fullSize.width();
    const int h = fullSize.height();
    const bool keep = Options && !Options->ResetZoom;
    QSize shown(w, h);
    // Without ResetZoom, a zoom or actual size carries over. A fit otherwise: an area of 801 x 601
    // for a full size of 4000 x 3000 gives zx 20 and zy 20, so 20 %.
    if (keep && IsZoomed) {
        shown = QSize(Percent(CurrentZoom, w), Percent(CurrentZoom, h));
    } else if (!(keep && IsActualSize)) {
        const int zx = Round(static_cast<long double>(ViewArea.Width) / w * 100);
        const int zy = Round(static_cast<long double>(ViewArea.Height) / h * 100);
        const int z = std::min(zx, zy);
        // A fit above 100 % is taken only with EnlargePicture, as BuildDisplay does.
        if (z <= 100 || (Options && Options->EnlargePicture))
            shown = QSize(Percent(z, w), Percent(z, h));
    }
    return QRect(DrawOrigin(shown.width(), shown.height()), shown);
}

// Scaled smoothly into the picture's place, clipped to the view area as the
// picture would be.
void TZorvinView::PaintPreview()
{
    const QRect place = PreviewPlace(PreviewFull);
    // Width - 1 by Height - 1: the client's own pixels, as TViewArea holds one more.
    const QRect area(ViewArea.Left, ViewArea.Top, ViewArea.Width - 1, ViewArea.Height - 1);
    QPainter painter(&Canvas->Picture());
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, Preview);
    painter.end();
    // Only the visible part of the place is reported as changed.
    Canvas->Changed(place.intersected(area));
}

void TZorvinView::ShowEarlyPicture(const QImage& picture)
{
    // Drawn only while nothing is shown yet; its cacheKey is kept so that AcceptImage can
    // recognise the same image later.
    if (picture.isNull() || HasImage())
        return;
    ShowStill(picture);
    EarlyPicture = picture.cacheKey();
}

void TZorvinView::ShowStill(const QImage& picture)
{
    Preview = QImage();
    UpdateArea();
    // Cleared before SetActualSize, so that its Redraw cannot repaint the previous picture.
    Source.reset();
    if (Options->ResetZoom)
        SetActualSize(false);  // draws nothing: there is no image at this point
    ScrollPos = QPoint(0, 0);
    Source = picture;
    Display = QImage();
    // A single-mode setting gives one redraw in that mode.
    if (Options->ShrinkMode == FastReduction || Options->ShrinkMode == QualityReduction) {
        Redraw();
    } else {
        // Two stages: the fast reduction at once, then the quality one over it.
        RedrawWith(FastReduction);
        // Flush shows the fast reduction before the slower quality copy is built.
        Canvas->Flush();
        BuildDisplay(QualityReduction);
        // Painted without Clear, over the fast copy at the same place and size.
        PaintStill();
        // Any other stored mode is the two-stage one, and is written as such.
        Options->ShrinkMode = TwoStageReduction;
    }
}

void TZorvinView::AcceptAnimation(std::unique_ptr<TGifAnimation> animation)
{
    Preview = QImage();
    TakePages({});
    StopAnimation();
    Animation.reset();
    Failure.reset();
    DrawFailure();  // tells that no message is shown any more
    // An animation without frames blanks the view.
    if (!animation || animation->FrameCount() == 0) {
        ClearImage();
        return;
    }
    Animation = std::move(animation);
    Source.reset();
    UpdateArea();
    Clear();
    PaintAnimation();
    if (OnImageChanged)
        OnImageChanged(this);
    if (OnPainted)
        OnPainted(this);
}

// ---- the current image ----------------------------------------------------

int TZorvinView::ImageWidth() const
{
    // -1 on both axes when nothing is loaded.
    if (Animation)
        return Animation->CanvasSize.width();
    return Source ? Source->width() : -1;
}

int TZorvinView::ImageHeight() const
{
    if (Animation)
        return Animation->CanvasSize.height();
    return Source ? Source->height() : -1;
}

QSize TZorvinView::KnownImageSize() const
{
    if (Animation)
        return Animation->CanvasSize;
    if (Source && !Source->isNull())
        return Source->size();
    // With no pixels, the size a failure recorded is returned, so that dimensions read from a
    // file's header remain known.
    return Failure ? Failure->ImageSize : QSize();
}

const QImage* TZorvinView::SourceBitmap() const
{
    // Null while an animation is shown, even if a Source remains.
    return Source && !Animation ? &*Source : nullptr;
}

const QImage* TZorvinView::DisplayBitmap()
{
    // The pointer is into the player's storage, so it is valid only while that player exists.
    if (Animation)
        return Player ? &Player->CurrentFrameImage() : nullptr;
    // Above 100 % this is the 1 x 1 image BuildDisplay leaves.
    return Source ? &Display : nullptr;
}

// ---- pages of a document ---------------------------------------------------

void TZorvinView::NextPage()
{
    List->TurnPage(1);
}

void TZorvinView::PrevPage()
{
    List->TurnPage(-1);
}

// Keeps the page shown; true when a document's page is new on screen: the
// document has just opened or its page has changed.
bool TZorvinView::TakePages(TPagePosition pages)
{
    const QString path = List ? List->FolderPath + List->FileName : QString();
    // A change is a document whose page or file path differs from the last shown: the same page of
    // another file counts as new.
    const bool changed = pages.IsDocument() && (pages != ShownPages || path != PagesPath);
    ShownPages = pages;
    PagesPath = path;
    // A picture that is no document hides the indicator without painting; the next paint covers
    // its box.
    if (!pages.IsDocument()) {
        PageIndicatorShown = false;  // the next paint covers it
        PageIndicatorTimer.stop();
    }
    return changed;
}

void TZorvinView::ShowPageIndicator()
{
    PageIndicatorShown = true;
    DrawPageIndicator();
    // Restarted on each call, so that turning pages keeps the indicator up until PageIndicatorMs
    // after the last turn.
    PageIndicatorTimer.start();
}

// In the loading indicator's font and place; a line higher when the load
// failure message takes that place (a page that cannot be read).
void TZorvinView::DrawPageIndicator()
{
    if (!PageIndicatorShown)
        return;
    TInfoMessage message(&Canvas->Picture(), Options ? uint32_t(Options->BackColor) : 0,
                         QGuiApplication::font());
    message.Right = ViewArea.Right;
    // Raised by FailureLineStep while a failure message holds the usual place.
    message.Bottom = ViewArea.Bottom - (Failure ? FailureLineStep : 0);
    // Kept so that HidePageIndicator can cover exactly this box.
    PageIndicatorRect = message.DrawMessage(PageIndicatorText(ShownPages));
    Canvas->Changed(PageIndicatorRect);
}

// The indicator's box gives way to what lies under it: the background, the
// picture and any failure message.
void TZorvinView::HidePageIndicator()
{
    PageIndicatorTimer.stop();
    if (!PageIndicatorShown)
        return;
    PageIndicatorShown = false;
    QPainter painter(&Canvas->Picture());
    // The box is filled with the background first, then the picture and any failure message are
    // painted again over it.
    painter.fillRect(PageIndicatorRect, BackColor());
    painter.end();
    Canvas->Changed(PageIndicatorRect);
    PaintStill();
    DrawFailure();
}

void TZorvinView::RotateCurrentLeft()
{
    List->RotateLeft();
}

void TZorvinView::RotateCurrentRight()
{
    List->RotateRight();
}

TFileOpResult TZorvinView::DeleteCurrent(TTrashedFile* item)
{
    return List->DeleteCurrent(item);
}

TFileOpResult TZorvinView::RemoveCurrentWith(const std::function<TFileOpResult(const QString& path)>& operation)
{
    return List->RemoveCurrentWith(operation);
}

TFileOpResult TZorvinView::RenameWith(const QString& oldName, const QString& newName,
                                      const std::function<TFileOpResult()>& operation)
{
    const TFileOpResult result = List->RenameWith(oldName, newName, operation);
    // OnListChanged is called only for a rename that succeeded and changed something.
    if (result.Ok && !result.Unchanged && OnListChanged)
        OnListChanged(this);
    return result;
}

void TZorvinView::RemoveCurrent()
{
    List->RemoveCurrent();
}

void TZorvinView::SetAutoRotate(bool on)
{
    List->SetAutoRotate(on);
}

void TZorvinView::SetSortOrder(uint8_t order, bool ascending)
{
    List->SetSort(order, ascending);
}

void TZorvinView::SetNaturalOrder(bool on)
{
    List->SetNaturalOrder(on);
}

void TZorvinView::SetDateTaken(bool on)
{
    List->SetDateTaken(on);
}

void TZorvinView::PictureOnScreen()
{
    // Passed straight to the loader owned by the list.
    List->Loader().PictureOnScreen();
}

void TZorvinView::RefreshList()
{
    List->Refresh();
}
