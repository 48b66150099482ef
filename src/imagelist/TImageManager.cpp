#include "imagelist/uImgMan.h"

#include "decode/GifDecoder.h"
#include "decode/PictureProbe.h"
#include "decode/ZVRotateImage.h"
#include "platform/PathParts.h"
#include "platform/TrashCan.h"

namespace {

} // namespace

TImageManager::TImageManager(const TDecodeParams& params, TPostFunc post, TDecodeFunc decode,
                             TMeasureFunc measure, TPreviewFunc preview)
{
    if (!post) {
        // The queued call holds the message: when this object goes first,
        // Qt drops the call and the message with what it owns.
        post = [this](TLoaderMessage message) {
            auto held = std::make_shared<TLoaderMessage>(std::move(message));
            QMetaObject::invokeMethod(
                this, [this, held] { WndProc(std::move(*held)); }, Qt::QueuedConnection);
        };
    }
    if (!decode) {
        decode = [params](TBufImage* slot, const QString& path, bool autoRotate) {
            TDecodeParams p = params;
            p.AutoRotate = autoRotate;
            p.Page = slot->WantedPage;
            p.FullSize = slot->WantFullSize;
            LoadSlot(slot, path, p);
        };
    }
    if (!measure)
        measure = [params](const QString& path) { return PictureProbe::DecodedBytes(path, params); };
    if (!preview) {
        preview = [params](TBufImage* slot, const QString& path, bool autoRotate) {
            TDecodeParams p = params;
            p.AutoRotate = autoRotate;
            LoadPreview(slot, path, p);
        };
    }
    // Runs on the loader's thread: hands over the animation decoded with
    // the slot, or reads it again when it was handed over before.
    // The loader is reached through a pointer of its own: while it is being
    // destroyed (its thread joined), ImageLoader is already null.
    auto loader = std::make_shared<TImageLoader*>(nullptr);
    // Read again, it goes through the loader's own decode, so that it gets
    // the decode parameters in force (its colours converted as the slot's).
    auto readAnimation = [loader, decode](const QString& path) -> std::unique_ptr<TGifAnimation> {
        std::unique_ptr<TGifAnimation> animation;
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (const std::shared_ptr<TBufImage> slot = (*loader)->SlotAt((*loader)->IndexOf(name))) {
            std::lock_guard lock((*loader)->ListLock());
            animation = std::move(slot->Animation);
        }
        if (!animation) {
            TBufImage fresh;
            decode(&fresh, path, false);
            animation = std::move(fresh.Animation);
            if (!animation && fresh.FramesLater)
                animation = fresh.FramesLater();  // a plug-in's animation
        }
        return animation;
    };
    ImageLoader = std::make_unique<TImageLoader>(std::move(post), std::move(decode), readAnimation,
                                                 params.SusieExtensions, std::move(measure), std::move(preview));
    *loader = ImageLoader.get();
    // Documented with the whole-program test that sets it (tests/whole/preview.sh).
    if (const int hold = qEnvironmentVariableIntValue("ZORVIN_TEST_PREVIEW_HOLD_MS"); hold > 0)
        ImageLoader->SetPreviewHold(std::chrono::milliseconds(hold));
}

TImageManager::~TImageManager()
{
    ImageLoader.reset();
}

int TImageManager::Count() const
{
    return ImageLoader->Count();
}

bool TImageManager::IsLast() const
{
    const int count = ImageLoader->Count();
    return count == 0 || ImageLoader->CurrentIndex() == count - 1;
}

QString TImageManager::NameAt(int index) const
{
    return ImageLoader->NameAt(index);
}

void TImageManager::Next()
{
    if (!IsLast())
        MoveTo(ImageLoader->CurrentIndex() + 1);
}

void TImageManager::Prev()
{
    if (ImageLoader->CurrentIndex() > 0)
        MoveTo(ImageLoader->CurrentIndex() - 1);
}

void TImageManager::GoTo(int index)
{
    if (index >= 0 && index < ImageLoader->Count())
        MoveTo(index);
}

// A decoded neighbour is shown at once; an animated one is read and posted by
// the loader; one not decoded yet is shown when the loader has decoded it.
void TImageManager::MoveTo(int index)
{
    const std::shared_ptr<TBufImage> slot = ImageLoader->SlotAt(index);
    FileName = ImageLoader->NameAt(index);
    ImageIndex = index;
    bool deliver = false;
    bool preview = false;
    if (slot) {
        std::lock_guard lock(ImageLoader->ListLock());
        if (slot->Loaded) {
            if (slot->Animated)
                slot->NotifyPending = true;
            else
                deliver = true;
        } else {
            preview = !slot->Preview.isNull();
        }
    }
    if (deliver)
        Deliver(slot);
    else if (preview && OnPreview)
        OnPreview(this, slot);
    ImageLoader->SetCurrentIndex(ImageIndex);
}

void TImageManager::Deliver(const std::shared_ptr<TBufImage>& slot)
{
    if (!slot)
        return;
    bool animated;
    {
        std::lock_guard lock(ImageLoader->ListLock());
        if (!slot->Loaded) {
            slot->NotifyPending = true;  // the loader posts it when ready
            return;
        }
        slot->NotifyPending = false;
        animated = slot->Animated;
    }
    if (animated) {
        // The loader hands the animation over on its own thread.
        {
            std::lock_guard lock(ImageLoader->ListLock());
            slot->NotifyPending = true;
        }
        ImageLoader->RequestDelivery();
    } else if (OnImage) {
        OnImage(this, slot);
    }
}

void TImageManager::FireAnimation(std::unique_ptr<TGifAnimation> animation)
{
    if (OnAnimation)
        OnAnimation(this, std::move(animation));
}

bool TImageManager::TakePicture(const std::shared_ptr<TBufImage>& slot, QImage* picture,
                                TDecodeStatus* status, QSize* imageSize, TPagePosition* pages,
                                int* reduction, bool* fullSizeAlways)
{
    if (!slot)
        return false;
    std::lock_guard lock(ImageLoader->ListLock());
    if (!slot->Loaded)
        return false;
    slot->Shown = true;
    *picture = slot->Bitmap;
    if (status)
        *status = slot->Status;
    if (imageSize)
        *imageSize = slot->ImageSize;
    if (pages)
        *pages = {slot->Page, slot->PageCount};
    if (reduction)
        *reduction = slot->Reduction;
    if (fullSizeAlways)
        *fullSizeAlways = slot->FullSizeAlways;
    return true;
}

bool TImageManager::TakePreview(const std::shared_ptr<TBufImage>& slot, QImage* preview, QSize* fullSize)
{
    if (!slot)
        return false;
    std::lock_guard lock(ImageLoader->ListLock());
    if (slot->Loaded || slot->Preview.isNull())
        return false;
    *preview = slot->Preview;
    *fullSize = slot->PreviewFullSize;
    return true;
}

std::optional<QByteArray> TImageManager::CurrentSourceProfile() const
{
    std::lock_guard lock(ImageLoader->ListLock());
    const std::shared_ptr<TBufImage> slot = ImageLoader->SlotAtLocked(ImageIndex);
    if (!slot || !slot->Loaded)
        return std::nullopt;
    return slot->SourceProfile;
}

std::pair<int, bool> TImageManager::CurrentOrientation() const
{
    std::lock_guard lock(ImageLoader->ListLock());
    const std::shared_ptr<TBufImage> slot = ImageLoader->SlotAtLocked(ImageIndex);
    if (!slot || !slot->Loaded)
        return {1, false};
    return {slot->AppliedOrientation, slot->OrientedByCodec};
}

TPhotoFacts TImageManager::CurrentPhotoFacts() const
{
    std::lock_guard lock(ImageLoader->ListLock());
    const std::shared_ptr<TBufImage> slot = ImageLoader->SlotAtLocked(ImageIndex);
    return slot && slot->Loaded ? slot->Photo : TPhotoFacts();
}

QSize TImageManager::CurrentHeaderSize() const
{
    std::lock_guard lock(ImageLoader->ListLock());
    const std::shared_ptr<TBufImage> slot = ImageLoader->SlotAtLocked(ImageIndex);
    return slot && slot->Loaded ? slot->ImageSize : QSize();
}

void TImageManager::OpenFolder(const QString& folder, bool selectFirst)
{
    ImageLoader->SetFolder(folder, selectFirst);
    FolderPath = ImageLoader->Folder();
    if (selectFirst) {
        FileName = ImageLoader->CurrentName();
        ImageIndex = ImageLoader->CurrentIndex();
    }
}

void TImageManager::OpenFile(const QString& path)
{
    QString folder, name;
    PathParts::Split(path, &folder, &name);
    if (folder.isEmpty())
        folder = FolderPath;
    OpenFolder(folder, false);
    FileName = name;
    const int i = ImageLoader->IndexOf(name);
    if (i >= 0 && ImageLoader->NameAt(i) == name) {
        ImageIndex = i;
        Deliver(ImageLoader->SlotAt(i));
        ImageLoader->SetCurrentIndex(i);
    } else {
        // Not in the list under this exact name: the loader looks for it
        // among the folder's new files before it falls back to a name that
        // differs only in case.
        ImageLoader->SelectFile(folder + name);
        ImageIndex = ImageLoader->CurrentIndex();
        if (ImageIndex >= 0)
            FileName = ImageLoader->CurrentName();
    }
}

TFileOpResult TImageManager::DeleteCurrent(TTrashedFile* item)
{
    return RemoveCurrentWith([item](const QString& path) { return MoveToTrash(path, item); });
}

void TImageManager::RemoveCurrent()
{
    RemoveCurrentEntry();
}

// The file operation comes first: only a file that really left the folder
// leaves the list, and a failure leaves the entry current.
TFileOpResult TImageManager::RemoveCurrentWith(const std::function<TFileOpResult(const QString& path)>& operation)
{
    TFileOpResult result;
    if (FileName.isEmpty())
        return result;  // nothing to act on: no error to show
    const QString path = FolderPath + FileName;
    ImageLoader->WithWatchClosed([&] {
        result = operation(path);
        return result.Ok;
    });
    if (result.Ok && !result.Unchanged)
        RemoveCurrentEntry();
    return result;
}

TFileOpResult TImageManager::RenameWith(const QString& oldName, const QString& newName,
                                        const std::function<TFileOpResult()>& operation)
{
    TFileOpResult result;
    ImageLoader->WithWatchClosed([&] {
        result = operation();
        return result.Ok;
    });
    if (!result.Ok || result.Unchanged)
        return result;
    ImageLoader->RenameEntry(oldName, newName);
    if (FileName == oldName)
        FileName = newName;
    ImageIndex = ImageLoader->IndexOf(FileName);
    return result;
}

// The neighbour is shown before the entry goes: the next one moves into the
// position, or the previous one when the last entry goes.
void TImageManager::RemoveCurrentEntry()
{
    const QString removed = FileName;
    const int i = ImageLoader->IndexOf(FileName);
    const int n = ImageLoader->Count();
    std::shared_ptr<TBufImage> slot;
    if (n < 2 || i < 0) {
        FileName.clear();
        ImageIndex = -1;
    } else if (n == i + 1) {
        slot = ImageLoader->SlotAt(i - 1);
        FileName = ImageLoader->NameAt(i - 1);
        ImageIndex = i - 1;
    } else {
        slot = ImageLoader->SlotAt(i + 1);
        FileName = ImageLoader->NameAt(i + 1);
        ImageIndex = i;
    }
    if (slot)
        Deliver(slot);
    else if (FileName.isEmpty() && OnImage)
        OnImage(this, nullptr);
    ImageLoader->RemoveCurrent(removed);
}

void TImageManager::SetSort(uint8_t order, bool ascending)
{
    ImageLoader->SetSortOrder(order);
    ImageLoader->SetSortAscend(ascending);
}

void TImageManager::SetNaturalOrder(bool on)
{
    ImageLoader->SetNaturalOrder(on);
}

void TImageManager::SetDateTaken(bool on)
{
    ImageLoader->SetDateTaken(on);
}

void TImageManager::Refresh()
{
    ImageLoader->Refresh();
}

void TImageManager::SetBufferRadius(int n)
{
    ImageLoader->SetBufferRadius(n);
}

void TImageManager::SetAutoRotate(bool on)
{
    ImageLoader->SetAutoRotate(on);
}

void TImageManager::RotateLeft()
{
    Rotate(2);
}

void TImageManager::RotateRight()
{
    Rotate(1);
}

// Turns the current picture outside the lock and publishes it unless the
// slot was emptied meanwhile; then shows it again.
void TImageManager::Rotate(int direction)
{
    const std::shared_ptr<TBufImage> slot = ImageLoader->SlotAt(ImageIndex);
    if (!slot)
        return;
    QImage source;
    uint64_t generation;
    {
        std::lock_guard lock(ImageLoader->ListLock());
        if (!slot->Loaded)
            return;
        source = slot->Bitmap;
        generation = slot->Generation;
    }
    QImage turned = source.isNull() ? QImage() : TZVRotateImage::RotateBitmap90(source, direction);
    {
        std::lock_guard lock(ImageLoader->ListLock());
        if (slot->Generation != generation)
            return;
        slot->Bitmap = std::move(turned);
        slot->Turns = (slot->Turns + (direction == 1 ? 1 : 3)) % 4;
    }
    Deliver(slot);
}

bool TImageManager::TurnPage(int step)
{
    const std::shared_ptr<TBufImage> slot = ImageLoader->SlotAt(ImageIndex);
    if (!slot)
        return false;
    {
        std::lock_guard lock(ImageLoader->ListLock());
        if (!slot->Loaded)
            return false;
        const int page = DocumentPages::Turn(slot->WantedPage, slot->PageCount, step);
        if (page < 0)
            return false;
        slot->WantedPage = page;
    }
    ImageLoader->RequestDelivery();
    return true;
}

void TImageManager::WantFullSize()
{
    ImageLoader->RequestFullSize(ImageIndex);
}

// Only the slot of the entry still current replaces what is shown: the user
// may have stepped on since the message was posted.
void TImageManager::Replace(TSlotTicket ticket)
{
    const std::shared_ptr<TBufImage> slot = ImageLoader->FindSlot(ticket);
    if (!slot || slot != ImageLoader->SlotAt(ImageIndex))
        return;
    if (OnReplaced)
        OnReplaced(this, slot);
    else if (OnImage)
        OnImage(this, slot);
}

// Only the preview of the entry the loader holds current is shown: the
// user may have stepped on since it was posted.
void TImageManager::ShowPreview(TSlotTicket ticket)
{
    const std::shared_ptr<TBufImage> slot = ImageLoader->FindSlot(ticket);
    if (slot && OnPreview && slot == ImageLoader->SlotAt(ImageLoader->CurrentIndex()))
        OnPreview(this, slot);
}

void TImageManager::WndProc(TLoaderMessage message)
{
    switch (message.Kind) {
    case TLoaderMessage::TKind::SlotReady: {
        if (message.TakePosition) {
            ImageIndex = ImageLoader->CurrentIndex();
            FileName = ImageLoader->CurrentName();
        }
        // The entry may have left the list, or its slot been emptied, since
        // the message was posted: then a later message or the main thread
        // itself shows what is current.
        const std::shared_ptr<TBufImage> slot = message.Slot.Empty() ? nullptr : ImageLoader->FindSlot(message.Slot);
        if (message.Slot.Empty() || slot) {
            if (OnImage)
                OnImage(this, slot);
        }
        ImageLoader->ResumePrefetch();
        break;
    }
    case TLoaderMessage::TKind::AnimationReady:
        FireAnimation(std::move(message.Animation));
        ImageLoader->ResumePrefetch();
        break;
    case TLoaderMessage::TKind::SlotReplaced:
        Replace(message.Slot);
        ImageLoader->ResumePrefetch();
        break;
    case TLoaderMessage::TKind::FileRewritten:
        if (OnFileRewritten)
            OnFileRewritten(this, message.Path);
        break;
    case TLoaderMessage::TKind::PreviewReady:
        ShowPreview(message.Slot);
        break;
    case TLoaderMessage::TKind::ListChanged:
        ImageIndex = ImageLoader->CurrentIndex();
        if (ImageIndex >= 0)
            FileName = ImageLoader->CurrentName();
        if (OnListChanged)
            OnListChanged(this);
        break;
    }
}
