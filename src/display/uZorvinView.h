#pragma once

// The display model of the main window: holds the current image, decides the
// zoom and the displayed size, keeps the scroll position and paints the
// visible part onto the canvas it is given. It owns the image list and is the
// one path by which the window opens, navigates, zooms, scrolls, rotates,
// deletes and refreshes. It draws when called and never invalidates anything.

#include <QImage>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "display/IViewCanvas.h"
#include "display/LoadFailureText.h"
#include "display/TViewArea.h"
#include "imagelist/uImgMan.h"

class TOption;
class TGifAnimation;
class TGifPlayer;

class TZorvinView {
public:
    using TViewEvent = std::function<void(TZorvinView*)>;
    using TPathEvent = std::function<void(TZorvinView*, const QString& path)>;
    using TErrorEvent = std::function<void(TZorvinView*, const QString& path, const QString& key)>;
    using TAreaEvent = std::function<void(TZorvinView*, TViewArea& area)>;

    explicit TZorvinView(IViewCanvas* canvas);
    ~TZorvinView();
    TZorvinView(const TZorvinView&) = delete;
    TZorvinView& operator=(const TZorvinView&) = delete;

    // Creates the image list with the settings' prefetch count and sort
    // order. params are the decode parameters as given (DecodeParamsOf builds
    // them from the settings): background, auto-rotation, screen size,
    // plug-in extensions; post and decode are for tests.
    void Init(TOption* options, const TDecodeParams& params, TPostFunc post = {}, TDecodeFunc decode = {},
              TPreviewFunc preview = {});

    TPathEvent OnOpening;
    TErrorEvent OnError;
    TViewEvent OnImageChanged;
    TViewEvent OnListChanged;  // a rescan moved the count or the position, not the picture
    TPathEvent OnFileRewritten;  // another program rewrote a file of the list
    TAreaEvent OnGetArea;
    TViewEvent OnPainted;
    TPathEvent OnLoading;
    // The failure message drawn in the view changed (empty: none any more);
    // the window gives it to the accessibility tools.
    TPathEvent OnMessageChanged;

    static constexpr const char* FileNotSupported = "FILE_NOT_SUPPORED";

    void OpenPath(const QString& path, bool allowFolder);
    QString CurrentFolder() const;
    QString CurrentName() const;
    int ImageCount() const;
    int ImageIndex() const;
    // The name of the list's entry at index, in the list's order; empty
    // outside the list.
    QString NameAt(int index) const;
    bool IsAtEnd() const;
    void StepNext();
    void StepPrev();
    void GoToIndex(int index);

    void SetActualSize(bool on);
    void ZoomTo(int percent);
    void ScrollBy(int dx, int dy);
    void ScrollTo(QPoint point);
    void Redraw();
    void RefreshView(bool full);

    bool HasImage() const { return Source.has_value() || Animation != nullptr; }
    // Why the current file shows no picture (or only part of it), as the
    // view tells it at the loading indicator's place; empty when it shows.
    QString FailureMessage() const;
    int ImageWidth() const;
    int ImageHeight() const;
    // The current picture's size as the title tells it: the shown picture's
    // or animation's, else the size a refusal read from the header; invalid
    // when neither is known (a file that could not be shown).
    QSize KnownImageSize() const;
    const QImage* SourceBitmap() const;
    const QImage* DisplayBitmap();

    void RotateCurrentLeft();
    void RotateCurrentRight();

    // A document of pages (a multi-page TIFF): the page shown, and the page
    // commands, which ask the image list for the next or previous page.
    // The page shows "2/3" for PageIndicatorMs where the loading indicator
    // goes when it changes and when a document opens.
    TPagePosition Pages() const { return ShownPages; }
    void NextPage();
    void PrevPage();
    bool PageIndicatorVisible() const { return PageIndicatorShown; }
    // What the indicator's timer does when its time is over.
    void HidePageIndicator();
    static constexpr int PageIndicatorMs = 1500;
    // The current file to the trash, or away by an operation on its path;
    // the neighbour follows only when the file left the folder.
    TFileOpResult DeleteCurrent(TTrashedFile* item = nullptr);
    TFileOpResult RemoveCurrentWith(const std::function<TFileOpResult(const QString& path)>& operation);
    void RemoveCurrent();
    // Runs the rename of a file of the current folder (operation); the list
    // keeps the file in its sorted place and OnListChanged tells the new
    // position.
    TFileOpResult RenameWith(const QString& oldName, const QString& newName,
                             const std::function<TFileOpResult()>& operation);
    void SetAutoRotate(bool on);
    void SetSortOrder(uint8_t order, bool ascending);
    void SetNaturalOrder(bool on);
    void SetDateTaken(bool on);
    // The current picture has reached the screen.
    void PictureOnScreen();
    void RefreshList();

    // The image list's two callbacks.
    void AcceptImage(const std::shared_ptr<TBufImage>& slot);
    void AcceptAnimation(std::unique_ptr<TGifAnimation> animation);
    // The current entry's picture decoded anew (at its full size, or from
    // its rewritten file): shown where the view stands (ReplacementPlace).
    void AcceptReplaced(const std::shared_ptr<TBufImage>& slot);
    // The current entry's preview while its picture decodes: drawn scaled
    // into the place the picture will take (PreviewPlace), so that the
    // picture replaces it without a jump. Nothing else changes: size, name,
    // position and commands stay as they are until the picture comes.
    void AcceptPreview(const std::shared_ptr<TBufImage>& slot);
    bool PreviewShown() const { return !Preview.isNull(); }
    // Where a picture of fullSize will be drawn once it is shown (as
    // ShowStill and BuildDisplay place it), in canvas pixels; the part
    // outside the view area is not drawn.
    QRect PreviewPlace(QSize fullSize) const;
    // Draws the start file's picture, decoded ahead, before the image list
    // has it; the list's delivery of the same pixels then draws nothing
    // again. Ignored when a picture is shown already.
    void ShowEarlyPicture(const QImage& picture);

    // The zoom command steps: the next step above / below z, or -1.
    static int ZoomInStep(int z);
    static int ZoomOutStep(int z);

    int Zoom() const { return CurrentZoom; }
    bool Zoomed() const { return IsZoomed; }
    bool ActualSize() const { return IsActualSize; }
    int ScaledWidth() const { return Scaled.width(); }
    int ScaledHeight() const { return Scaled.height(); }
    QPoint Scroll() const { return ScrollPos; }
    const TViewArea& Area() const { return ViewArea; }
    TImageManager* ImageList() { return List.get(); }
    // The current picture's embedded ICC profile (TImageManager).
    std::optional<QByteArray> SourceProfile() const
    {
        return List ? List->CurrentSourceProfile() : std::nullopt;
    }
    std::pair<int, bool> AppliedOrientation() const
    {
        return List ? List->CurrentOrientation() : std::pair<int, bool>{1, false};
    }
    // What the current picture's EXIF tells about the shot (TImageManager).
    TPhotoFacts PhotoFacts() const { return List ? List->CurrentPhotoFacts() : TPhotoFacts(); }
    // The current picture's size in its file's header (TImageManager): the
    // full size of a JPEG decoded at a reduced scale.
    QSize HeaderSize() const { return List ? List->CurrentHeaderSize() : QSize(); }

private:
    void UpdateArea();
    // The display copy, reduced in that mode (FastReduction or
    // QualityReduction) where it is smaller than the source.
    void BuildDisplay(int reduction);
    void RedrawWith(int reduction);
    void Clear();
    void PaintStill();
    void ShowStill(const QImage& picture);
    void PaintAnimation();
    void PaintPreview();
    void StopAnimation();
    void ClearImage();
    void SetFailure(TDecodeStatus status, QSize imageSize);
    void DrawFailure();
    bool TakePages(TPagePosition pages);
    void ShowPageIndicator();
    void DrawPageIndicator();
    // With FullResolution on, a picture decoded at a reduced scale shown at
    // its actual size or zoomed past it is asked for at its full size.
    void AskFullSize();
    QPoint DrawOrigin(int w, int h) const;
    // The stored ShrinkMode's values: speed, quality, and the two-stage
    // display (speed first, then quality), which any other value means too.
    static constexpr int TwoStageReduction = 2;
    static constexpr int FastReduction = 3;
    static constexpr int QualityReduction = 4;
    // How far above the failure message the page indicator goes.
    static constexpr int FailureLineStep = 25;
    // The reduction of a redraw: the quality one, unless speed is stored.
    int ReductionMode() const;
    QColor BackColor() const;

    IViewCanvas* Canvas;
    TOption* Options = nullptr;
    const TPluginExtensions* SusieExtensions = nullptr;
    std::unique_ptr<TImageManager> List;
    TViewArea ViewArea;
    std::optional<QImage> Source;  // the current still image; a failed decode is a 0 x 0 one
    int Reduction = 1;             // Source's decode scale's denominator (1: full size)
    bool FullSizeAlways = false;   // reduced by the viewer: actual size asks the full picture
    QImage Display;                // reduced, exact, or a 1 x 1 placeholder above 100 %
    std::unique_ptr<TGifAnimation> Animation;
    std::unique_ptr<TGifPlayer> Player;
    QSize Scaled{0, 0};
    QPoint ScrollPos{0, 0};
    bool IsZoomed = false;
    int CurrentZoom = 0;
    bool IsActualSize = false;
    QImage Preview;                // the current entry's preview until its picture comes
    QSize PreviewFull;             // the size the picture will have
    qint64 EarlyPicture = 0;  // the cache key of the early picture until the list delivers
    std::optional<TLoadFailure> Failure;  // the current file's, drawn with every redraw
    QString ToldMessage;                  // as OnMessageChanged last told it
    TPagePosition ShownPages;             // of the picture shown; no document: 0 pages
    QString PagesPath;                    // the file ShownPages belongs to
    bool PageIndicatorShown = false;
    QRect PageIndicatorRect;              // where it was drawn last
    QTimer PageIndicatorTimer;
};
