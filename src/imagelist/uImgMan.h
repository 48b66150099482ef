#pragma once

// The image list as the main thread sees it: what the view talks to. It keeps
// the main thread's copy of the folder, name and position, receives the
// loader's messages and hands ready slots and animations to the view.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "decode/LoadSlot.h"
#include "imagelist/DocumentPages.h"
#include "imagelist/uImgLoader.h"
#include "platform/FileTransfer.h"

struct TTrashedFile;

class TImageManager : public QObject {
public:
    using TImageEvent = std::function<void(TImageManager*, const std::shared_ptr<TBufImage>& slot)>;
    using TAnimationEvent = std::function<void(TImageManager*, std::unique_ptr<TGifAnimation> animation)>;

    // The loader starts at once and idles. Without a post function messages
    // are queued into this object's thread; without a decode function files
    // are decoded by the readers with the given parameters; without a
    // measure function the sizes of pictures are read from their headers.
    // Without a preview function plug-in formats give their previews
    // (LoadPreview) with the given parameters.
    explicit TImageManager(const TDecodeParams& params, TPostFunc post = {}, TDecodeFunc decode = {},
                           TMeasureFunc measure = {}, TPreviewFunc preview = {});
    ~TImageManager() override;  // stops and joins the loader

    QString FolderPath;   // the list's folder as last seen, with a trailing "/"
    QString FileName;     // the current entry's name as last seen; empty for none
    int ImageIndex = -1;  // the current position as last seen; -1 for none
    TImageEvent OnImage;          // this slot is the image to show (null: show nothing)
    TAnimationEvent OnAnimation;  // show this animation (null: reading it failed)
    std::function<void(TImageManager*)> OnListChanged;  // the count or the position moved
    // The current entry's slot holds its picture anew (at its full size, or
    // its file rewritten): shown in place of the one shown. Without it,
    // OnImage shows it.
    TImageEvent OnReplaced;
    // A file of the list was rewritten by another program (its full path).
    std::function<void(TImageManager*, const QString& path)> OnFileRewritten;
    // The current entry's picture is still decoding and its slot holds a
    // preview (TakePreview): shown in the picture's place, the position, name
    // and everything else as they are until OnImage.
    TImageEvent OnPreview;

    int Count() const;
    bool IsLast() const;
    void Next();
    void Prev();
    void GoTo(int index);
    QString NameAt(int index) const;
    void OpenFile(const QString& path);
    void OpenFolder(const QString& folder, bool selectFirst);
    // Moves the current file to the trash with the folder watch closed; on
    // success its neighbour becomes current and the entry goes, on failure
    // the entry stays current. item tells where the file went.
    TFileOpResult DeleteCurrent(TTrashedFile* item = nullptr);
    // The same with any operation on the current file's path (a move): the
    // entry goes only when it succeeded and changed something.
    TFileOpResult RemoveCurrentWith(const std::function<TFileOpResult(const QString& path)>& operation);
    void RemoveCurrent();  // the entry only: the file is gone from the folder
    // Runs the rename of a file of the list's folder (operation) with the
    // folder watch closed; when it renamed the file, its entry takes the new
    // name in its sorted place and a current file stays current.
    TFileOpResult RenameWith(const QString& oldName, const QString& newName,
                             const std::function<TFileOpResult()>& operation);
    void SetSort(uint8_t order, bool ascending);
    void SetNaturalOrder(bool on);
    void SetDateTaken(bool on);
    void Refresh();
    void SetBufferRadius(int n);
    void SetAutoRotate(bool on);
    void RotateLeft();
    void RotateRight();
    // Asks for the page step (+1, -1) away from the page the current
    // document shows or was last asked for: the loader decodes it and
    // delivers it as the slot's picture. False when there is no such page
    // (no document, or its first or last page) and nothing is asked.
    bool TurnPage(int step);
    // The current picture is shown at its actual pixels: one decoded at a
    // reduced scale comes again at its full size (OnReplaced).
    void WantFullSize();

    // The view takes a delivered slot's picture through this: a shared copy
    // taken under the list lock, and the slot marked as shown. False when the
    // slot is not decoded (then nothing is taken).
    // status, when given, receives how the decode ended and the picture's
    // size from its header; pages, the page the picture is of a document;
    // reduction, the scale's denominator of a JPEG decoded at a reduced
    // scale (1: full size); fullSizeAlways, whether its actual size is its
    // full pixels whatever the setting for reduced JPEGs says.
    bool TakePicture(const std::shared_ptr<TBufImage>& slot, QImage* picture,
                     TDecodeStatus* status = nullptr, QSize* imageSize = nullptr,
                     TPagePosition* pages = nullptr, int* reduction = nullptr,
                     bool* fullSizeAlways = nullptr);

    // The preview of a slot whose picture is not decoded yet and the size
    // the picture will have; false when there is none (then nothing is taken).
    bool TakePreview(const std::shared_ptr<TBufImage>& slot, QImage* preview, QSize* fullSize);

    // The ICC profile the current entry's file carried (empty: none) once
    // its decode has ended; nullopt before.
    std::optional<QByteArray> CurrentSourceProfile() const;
    // The orientation the current picture shows applied (1: none) and
    // whether its plug-in's codec applied it.
    std::pair<int, bool> CurrentOrientation() const;
    // What the current entry's EXIF tells about the shot once its decode
    // has ended; empty facts before, and for a file without EXIF.
    TPhotoFacts CurrentPhotoFacts() const;
    // The current entry's picture size from its file's header as stored
    // (before any turn), once its decode has ended; invalid when unknown.
    QSize CurrentHeaderSize() const;

    // The loader's messages arrive here, on the main thread.
    void WndProc(TLoaderMessage message);

    TImageLoader& Loader() { return *ImageLoader; }

private:
    void Deliver(const std::shared_ptr<TBufImage>& slot);
    void MoveTo(int index);
    void Rotate(int direction);
    void RemoveCurrentEntry();
    void FireAnimation(std::unique_ptr<TGifAnimation> animation);
    void Replace(TSlotTicket ticket);
    void ShowPreview(TSlotTicket ticket);

    std::unique_ptr<TImageLoader> ImageLoader;
};
