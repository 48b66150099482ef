#include "imagelist/uImgLoader.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <unordered_map>

#include "imagelist/DateTaken.h"
#include "imagelist/FolderScan.h"
#include "imagelist/PrefetchBudget.h"
#include "imagelist/TFileSort.h"
#include "platform/LocaleCollator.h"
#include "decode/DecodeThreads.h"
#include "decode/ZVRotateImage.h"
#include "platform/PathParts.h"

namespace {

constexpr std::chrono::milliseconds IdleSleep{150};

// The bytes a slot's picture takes or will take; -1 while unknown. An
// animation's frames count while the slot holds them, and the current
// entry's also once they went to the view to be played (its PictureBytes
// learnt them when they were made).
int64_t HeldBytes(const TBufImage& slot, bool current)
{
    if (!slot.Loaded)
        return slot.PictureBytes < 0 ? slot.PictureBytes : slot.PictureBytes + slot.Preview.sizeInBytes();
    if (slot.Animation)
        return int64_t(slot.Bitmap.sizeInBytes()) + slot.Animation->HeldBytes();
    if (current && slot.Animated)
        return slot.PictureBytes;
    return int64_t(slot.Bitmap.sizeInBytes());
}

} // namespace

TImageLoader::TImageLoader(TPostFunc post, TDecodeFunc decode, TAnimationFunc readAnimation,
                           const TPluginExtensions* susieExtensions, TMeasureFunc measure, TPreviewFunc preview)
    : Post(std::move(post)), DecodeFile(std::move(decode)), ReadAnimation(std::move(readAnimation)),
      SusieExtensions(susieExtensions), Measure(std::move(measure)), PreviewFile(std::move(preview)),
      Budget(PrefetchBudget::ForMemory(PrefetchBudget::PhysicalMemory())), Thread([this] { Execute(); })
{
}

TImageLoader::~TImageLoader()
{
    {
        std::lock_guard lock(Lock);
        Terminated = true;
    }
    Wake.notify_all();
    Thread.join();
    Watch.Close();
    Files.clear();
}

// ---- the loop -------------------------------------------------------------

void TImageLoader::Execute()
{
    int last = -1;  // the position processed last
    for (;;) {
        {
            std::lock_guard lock(Lock);
            if (Terminated)
                return;
        }
        PollWatch(last);
        if (ProcessPass(last))
            continue;
        std::chrono::steady_clock::time_point datesDue{};
        if (ReadSomeDates(&datesDue))
            continue;
        // Nothing to do: sleep until a change, a stop, or the next watch poll.
        std::unique_lock lock(Lock);
        const bool nothingNew = (Current == last || Current == -1) && !Reload;
        if (nothingNew && !Terminated && datesDue != std::chrono::steady_clock::time_point{}) {
            Idle = false;  // the dates are due: WaitIdle waits for them
            Wake.wait_until(lock, std::min(datesDue, std::chrono::steady_clock::now() + IdleSleep));
        } else if (nothingNew && !Terminated) {
            Idle = true;
            IdleCv.notify_all();
            Wake.wait_for(lock, IdleSleep);
        }
    }
}

// One pass of the loop; false when there was nothing to process.
bool TImageLoader::ProcessPass(int& last)
{
    std::unique_lock lock(Lock);
    // A new folder's list is new even where the position number is the same.
    if (Current == -1 || ProcessedList != ListGeneration)
        last = -1;
    ProcessedList = ListGeneration;
    const int c = Current;
    if ((c == last || c == -1) && !Reload) {
        SetBusyLocked(false);
        return false;
    }
    // This pass serves any pending reload; leaving the flag set would deliver
    // the same picture twice when a new position also asked for a reload.
    Reload = false;
    if (c == -1) {
        SetBusyLocked(false);
        return false;
    }
    Idle = false;
    SetBusyLocked(true);
    // A pass for the position shown already (a refresh, a rewritten file)
    // keeps its picture on screen until the new one comes: no preview.
    const bool moved = Current != last;
    last = Current;
    if (last < 0 || last >= int(Files.size()))
        return true;
    const std::shared_ptr<TBufImage> slot = Files[size_t(last)].Slot;
    const uint64_t entry = Files[size_t(last)].Id;  // the list may change while this decodes
    const QString path = FolderPath + Files[size_t(last)].Name;
    const int lo = last - Radius;
    const int hi = last + Radius;
    // Empty what left the window first, so that no more than 2r + 1 pictures
    // are ever held, also while the new current entry decodes.
    Evict(lo, hi);

    // A page of a document asked for is decoded like a new picture.
    if (!slot->Loaded || slot->WantedPage != slot->Page) {
        // Neighbours that will not fit beside it go before it is decoded.
        FitWindow(last);
        slot->Shown = false;
        if (moved && !slot->Loaded && slot->WantedPage == 0)
            PostPreview(lock, slot, entry, path);
        lock.unlock();
        const bool published = Decode(slot, path);
        lock.lock();
        if (!published) {
            // Emptied while decoding (refresh, re-sort): decode it afresh.
            Reload = true;
            return true;
        }
        slot->NotifyPending = true;
    } else if (slot->WantFullSize && slot->Reduction > 1) {
        DecodeFullSize(lock, slot, entry, last, path);
    }
    bool posted = false;
    if (slot->NotifyPending || !slot->Shown) {
        posted = true;
        if (slot->Animated) {
            slot->NotifyPending = false;
            lock.unlock();
            Post(TLoaderMessage::AnimationReady(ReadAnimation(path)));
            lock.lock();
        } else if (std::exchange(ReplacingEntry, 0) == entry) {
            Post(TLoaderMessage::SlotReplaced({entry, slot->Generation}));
        } else {
            Post(TLoaderMessage::SlotReady({entry, slot->Generation}, true));
        }
    }
    slot->NotifyPending = false;
    if (posted)
        HoldPrefetch(lock, last);
    if (slot->FramesLater)
        MakeLaterFrames(lock, slot, last, path);

    Prefetch(lock, last);
    return true;
}

// The first frame of a plug-in animation has been shown: its frames are
// made here, and the animation replaces it while it is still current.
void TImageLoader::MakeLaterFrames(std::unique_lock<std::mutex>& lock, const std::shared_ptr<TBufImage>& slot,
                                   int position, const QString& path)
{
    const TFramesLater later = std::move(slot->FramesLater);
    slot->FramesLater = nullptr;
    const uint64_t generation = slot->Generation;
    lock.unlock();
    std::unique_ptr<TGifAnimation> animation;
    try {
        animation = later();
    } catch (const std::exception&) {
        animation.reset();  // no memory for the frames: the first one stays
    }
    lock.lock();
    if (!animation || slot->Generation != generation)
        return;
    slot->Animated = true;
    slot->Animation = std::move(animation);
    slot->Bitmap = QImage();  // an animated slot holds the frames alone
    slot->PictureBytes = slot->Animation->HeldBytes();
    if (Current != position)
        return;  // shown from the slot when it is current again
    lock.unlock();
    Post(TLoaderMessage::AnimationReady(ReadAnimation(path)));
    lock.lock();
    HoldPrefetch(lock, position);
}

// Fills the window within the budget. Which neighbours may hold pictures is
// decided nearest first (PrefetchBudget); those are decoded from the
// window's low end. A neighbour whose size turns out larger than guessed is
// dropped again when it no longer fits. A new position or a reload cuts the
// walk short between two decodes.
void TImageLoader::Prefetch(std::unique_lock<std::mutex>& lock, int position)
{
    MeasureWindow(lock, position);
    MakeNeighbourPreviews(lock, position);
    for (;;) {
        if (Current != position || Reload || Terminated)
            return;
        const int next = NextToPrefetch(position);
        if (next < 0)
            return;
        const std::shared_ptr<TBufImage> slot = Files[size_t(next)].Slot;
        const QString path = FolderPath + Files[size_t(next)].Name;
        lock.unlock();
        {
            // One thread: a step to another picture must find a core free
            // for the window while the neighbour decodes.
            const DecodeThreads::TScope ahead(1);
            Decode(slot, path);
        }
        lock.lock();
    }
}

// The slot's preview, asked for once per decode, outside the lock; kept
// unless the slot was emptied or decoded meanwhile.
void TImageLoader::MakePreview(std::unique_lock<std::mutex>& lock, const std::shared_ptr<TBufImage>& slot,
                               const QString& path)
{
    if (!PreviewFile || slot->PreviewAsked || slot->Loaded)
        return;
    slot->PreviewAsked = true;
    const uint64_t generation = slot->Generation;
    const bool autoRotate = AutoRotate;
    lock.unlock();
    TBufImage result;
    PreviewFile(&result, path, autoRotate);
    lock.lock();
    if (slot->Generation != generation || slot->Loaded || result.Preview.isNull())
        return;
    slot->Preview = std::move(result.Preview);
    slot->PreviewFullSize = result.PreviewFullSize;
}

// The current entry's preview (made now unless the prefetch made it) goes
// to the main thread before its picture is decoded.
void TImageLoader::PostPreview(std::unique_lock<std::mutex>& lock, const std::shared_ptr<TBufImage>& slot,
                               uint64_t entry, const QString& path)
{
    MakePreview(lock, slot, path);
    if (slot->Preview.isNull() || slot->Loaded)
        return;
    Post(TLoaderMessage::PreviewReady({entry, slot->Generation}));
    if (PreviewHold.count() > 0) {
        lock.unlock();
        std::this_thread::sleep_for(PreviewHold);
        lock.lock();
    }
}

// The previews of the neighbours that fit the budget, nearest first, before
// any of their pictures: stepping on faster than pictures decode still shows
// each one's preview at once.
void TImageLoader::MakeNeighbourPreviews(std::unique_lock<std::mutex>& lock, int position)
{
    if (!PreviewFile)
        return;
    int fitting = 0;
    const std::vector<int> order = FitWindow(position, &fitting);
    std::vector<std::pair<std::shared_ptr<TBufImage>, QString>> wanted;
    for (int k = 0; k < fitting; ++k) {
        const TFileEntry& entry = Files[size_t(order[size_t(k)])];
        if (!entry.Slot->Loaded && !entry.Slot->PreviewAsked)
            wanted.emplace_back(entry.Slot, FolderPath + entry.Name);
    }
    for (const auto& [slot, path] : wanted) {
        if (Current != position || Reload || Terminated)
            return;
        MakePreview(lock, slot, path);
    }
}

void TImageLoader::SetPreviewHold(std::chrono::milliseconds hold)
{
    std::lock_guard lock(Lock);
    PreviewHold = hold;
}

// Reads from their headers, outside the lock, the sizes not known yet of the
// window's undecoded neighbours.
void TImageLoader::MeasureWindow(std::unique_lock<std::mutex>& lock, int position)
{
    if (!Measure)
        return;
    std::vector<std::pair<std::shared_ptr<TBufImage>, QString>> unknown;
    for (const int j : PrefetchBudget::NearestFirst(position, Radius, int(Files.size()))) {
        const std::shared_ptr<TBufImage>& slot = Files[size_t(j)].Slot;
        if (!slot->Loaded && slot->PictureBytes < 0)
            unknown.emplace_back(slot, FolderPath + Files[size_t(j)].Name);
    }
    if (unknown.empty())
        return;
    lock.unlock();
    std::vector<int64_t> sizes;
    for (const auto& [slot, path] : unknown)
        sizes.push_back(Measure(path));
    lock.lock();
    for (size_t i = 0; i < unknown.size(); ++i) {
        if (unknown[i].first->PictureBytes < 0)
            unknown[i].first->PictureBytes = sizes[i];
    }
}

// Empties the decoded neighbours that do not fit beside the current picture;
// returns the window's neighbours nearest first and how many of them fit.
std::vector<int> TImageLoader::FitWindow(int position, int* fitting, int64_t extraBytes)
{
    std::vector<int> order = PrefetchBudget::NearestFirst(position, Radius, int(Files.size()));
    std::vector<int64_t> sizes;
    for (const int j : order)
        sizes.push_back(HeldBytes(*Files[size_t(j)].Slot, false));
    const int64_t current = std::max<int64_t>(HeldBytes(*Files[size_t(position)].Slot, true), 0) + extraBytes;
    const int n = PrefetchBudget::Fitting(current, sizes, Budget);
    for (size_t k = size_t(n); k < order.size(); ++k) {
        TBufImage& slot = *Files[size_t(order[k])].Slot;
        if (slot.Loaded || !slot.Bitmap.isNull() || !slot.Preview.isNull())
            slot.Empty();
    }
    if (fitting)
        *fitting = n;
    return order;
}

// The neighbour to decode next, or -1: the lowest of those that fit.
int TImageLoader::NextToPrefetch(int position)
{
    int fitting = 0;
    const std::vector<int> order = FitWindow(position, &fitting);
    int next = -1;
    for (int k = 0; k < fitting; ++k) {
        const int j = order[size_t(k)];
        if (!Files[size_t(j)].Slot->Loaded && (next < 0 || j < next))
            next = j;
    }
    return next;
}

// The current picture, decoded at a reduced scale, at its full size. The
// neighbours that would not fit beside both go first; published, the full
// picture replaces the reduced one, so the slot holds one picture as before.
// A full size that cannot be decoded (too large) leaves the reduced picture.
void TImageLoader::DecodeFullSize(std::unique_lock<std::mutex>& lock, const std::shared_ptr<TBufImage>& slot,
                                  uint64_t entry, int position, const QString& path)
{
    const int64_t fullBytes = int64_t(slot->ImageSize.width()) * slot->ImageSize.height() * 4;
    FitWindow(position, nullptr, std::max<int64_t>(fullBytes, 0));
    const uint64_t generation = slot->Generation;
    const bool autoRotate = AutoRotate;
    const int turns = slot->Turns;
    lock.unlock();
    TBufImage result;
    result.WantFullSize = true;
    DecodeFile(&result, path, autoRotate);
    if (turns == 3)
        result.Bitmap = TZVRotateImage::RotateBitmap90(result.Bitmap, 2);
    for (int i = 0; i < turns && turns < 3; ++i)
        result.Bitmap = TZVRotateImage::RotateBitmap90(result.Bitmap, 1);
    lock.lock();
    if (slot->Generation != generation)
        return;  // emptied meanwhile: a later pass decodes it afresh
    if (result.Status != TDecodeStatus::Ok || result.Bitmap.isNull()) {
        slot->WantFullSize = false;
        return;
    }
    slot->TakeDecodeOf(result);
    slot->PictureBytes = slot->Bitmap.sizeInBytes();
    Post(TLoaderMessage::SlotReplaced({entry, slot->Generation}));
    HoldPrefetch(lock, position);
}

// A picture held at its full size goes when its entry stops being current:
// beside the next current one it would take the room of several neighbours.
// The prefetch decodes it again at the screen's scale if it fits.
void TImageLoader::LeaveFullSizeLocked(int next)
{
    if (Current == next || Current < 0 || Current >= int(Files.size()))
        return;
    TBufImage& slot = *Files[size_t(Current)].Slot;
    if (!slot.WantFullSize)
        return;
    slot.Empty();
    slot.PictureBytes = -1;
}

// The main thread shows a neighbour before it makes it current: the request
// waits for the entry to be current.
void TImageLoader::RequestFullSize(int index)
{
    std::lock_guard lock(Lock);
    if (index < 0 || index >= int(Files.size()))
        return;
    FullSizeEntry = Files[size_t(index)].Id;
    TakeFullSizeRequestLocked();
}

void TImageLoader::TakeFullSizeRequestLocked()
{
    if (Current < 0 || Current >= int(Files.size()) || Files[size_t(Current)].Id != FullSizeEntry)
        return;
    FullSizeEntry = 0;
    TBufImage& slot = *Files[size_t(Current)].Slot;
    if (!slot.Loaded || slot.Animated || slot.Reduction <= 1 || slot.WantFullSize)
        return;
    slot.WantFullSize = true;
    RequestReloadLocked();
}

// Waits until the main thread has taken the posted picture (or the position
// changes, or the limit passes). A neighbour's decode started at once would
// compete for the cores with the scaling and painting of the picture the user
// is waiting for; at start-up also with the building of the window.
void TImageLoader::HoldPrefetch(std::unique_lock<std::mutex>& lock, int position)
{
    PrefetchHeld = true;
    Idle = true;
    IdleCv.notify_all();
    SetBusyLocked(false);
    Wake.wait_for(lock, PrefetchHoldLimit,
                  [&] { return !PrefetchHeld || Current != position || Terminated || Reload; });
    PrefetchHeld = false;
    Idle = false;
    SetBusyLocked(true);
}

void TImageLoader::SetBusyLocked(bool busy)
{
    if (busy == Busy)
        return;
    Busy = busy;
    if (BusyHandler)
        BusyHandler(busy);
}

void TImageLoader::SetBusyHandler(TBusyFunc handler)
{
    std::lock_guard lock(Lock);
    BusyHandler = std::move(handler);
    if (BusyHandler)
        BusyHandler(Busy);
}

void TImageLoader::RequestDelivery()
{
    std::lock_guard lock(Lock);
    Reload = true;
    Idle = false;
    Wake.notify_all();
}

void TImageLoader::ResumePrefetch()
{
    std::lock_guard lock(Lock);
    if (!PrefetchHeld)
        return;
    PrefetchHeld = false;
    Idle = false;
    Wake.notify_all();
}

// Empties every decoded slot outside lo..hi. Walking the whole list (a flag
// test per entry) also catches slots that a rescan shifted out of the window.
void TImageLoader::Evict(int lo, int hi)
{
    for (int i = 0; i < int(Files.size()); ++i) {
        if (i >= lo && i <= hi)
            continue;
        TBufImage& slot = *Files[size_t(i)].Slot;
        if (slot.Loaded || !slot.Bitmap.isNull() || slot.PreviewAsked)
            slot.Empty();
    }
}

// Decodes without the lock into a private slot; publishes the result unless
// the slot was emptied meanwhile (refresh, re-sort). True when published.
bool TImageLoader::Decode(const std::shared_ptr<TBufImage>& slot, const QString& path)
{
    uint64_t generation;
    bool autoRotate;
    TBufImage result;
    {
        std::lock_guard lock(Lock);
        generation = slot->Generation;
        autoRotate = AutoRotate;
        result.WantedPage = slot->WantedPage;
        result.WantFullSize = slot->WantFullSize;
    }
    DecodeFile(&result, path, autoRotate);
    std::lock_guard lock(Lock);
    if (slot->Generation != generation)
        return false;
    slot->TakeDecodeOf(result);
    // A page the data no longer has is not asked for again; a page asked
    // for meanwhile still is.
    if (slot->WantedPage == result.WantedPage)
        slot->WantedPage = slot->Page;
    slot->Loaded = true;
    slot->PictureBytes = slot->Bitmap.sizeInBytes() + (slot->Animation ? slot->Animation->HeldBytes() : 0);
    return true;
}

// ---- the folder watch -----------------------------------------------------

// The watch is read as the loop turns, so that a rewritten file is decoded
// again soon after it was saved; the names are rescanned every
// WatchInterval.
void TImageLoader::PollWatch(int& last)
{
    std::unique_lock lock(Lock);
    if (!Watch.IsOpen())
        return;
    const auto now = std::chrono::steady_clock::now();
    Changes.Note(Watch.Read(), now);
    DecodeRewrittenLocked(Changes.TakeRewritten(now));
    if (now - LastPoll <= WatchInterval)
        return;
    LastPoll = now;
    if (Changes.TakeNamesChanged())
        Rescan(last);
}

// The entries of rewritten files are emptied and decoded again: the current
// one is shown where the view stands (SlotReplaced) once the view has shown
// its old picture, a neighbour by the prefetch. The main thread hears of
// each (FileRewritten), in or out of the window, for its thumbnails. A name
// the list does not hold is a new file, which the rescan adds.
void TImageLoader::DecodeRewrittenLocked(const QStringList& names)
{
    for (const QString& name : names) {
        const int i = ExactIndexLocked(name);
        if (i < 0)
            continue;
        Post(TLoaderMessage::FileRewritten(FolderPath + name));
        TBufImage& slot = *Files[size_t(i)].Slot;
        const bool shown = slot.Shown;
        const bool fullSize = slot.WantFullSize;
        slot.Empty();
        slot.PictureBytes = -1;
        if (i == Current) {
            slot.WantFullSize = fullSize;
            if (shown)
                ReplacingEntry = Files[size_t(i)].Id;
        }
        RequestReloadLocked();
    }
}

void TImageLoader::Rescan(int& last)
{
    const int c = Current;
    const size_t count = Files.size();
    DropVanishedLocked(&last);
    AddNewFiles();
    // The main thread keeps copies of the position and the count (the image
    // list's index, the position bar, the caption): they follow this one.
    if (Files.size() != count || Current != c)
        Post(TLoaderMessage::ListChanged());
}

// Drops the entries whose files are gone. A current file that went gives
// its place to the entry now there (the one before it at the end), which is
// decoded and posted; an emptied list clears the view. last is the loop's
// position processed last (null when the main thread calls this).
void TImageLoader::DropVanishedLocked(int* last)
{
    const int c = Current;
    const QString currentName = (c >= 0 && c < int(Files.size())) ? Files[size_t(c)].Name : QString();
    bool currentVanished = false;
    for (int i = int(Files.size()) - 1; i >= 0; --i) {
        int64_t size, time;
        if (StatImageFile(FolderPath + Files[size_t(i)].Name, &size, &time))
            continue;
        if (i == c)
            currentVanished = true;
        Files.erase(Files.begin() + i);
    }
    if (!currentVanished && c >= 0) {
        // The current file is still there: keep it current even when entries
        // before it vanished, so nothing else is shown in its place.
        const int now = IndexOfLocked(currentName);
        if (now >= 0) {
            if (last && *last == c)
                *last = now;
            Current = now;
        }
    } else if (currentVanished && !Files.empty()) {
        Reload = true;
    }
    if (int(Files.size()) <= Current) {
        Current = int(Files.size()) - 1;
        if (Current == -1)
            Post(TLoaderMessage::SlotReady({}, true));
    }
    if (Current != -1 && currentVanished)
        Files[size_t(Current)].Slot->NotifyPending = true;
}

// Appends the admitted files that the list does not hold yet, at the end.
void TImageLoader::AddNewFiles()
{
    TFileList found = ScanImageFiles(FolderPath, SusieExtensions, TFileSort::NeedsTimes(Order));
    for (TFileEntry& entry : found) {
        // Names that differ only in case are different files here.
        if (ExactIndexLocked(entry.Name) < 0)
            Files.push_back(std::move(entry));
    }
}

void TImageLoader::OpenWatchLocked()
{
    Watch.Open(FolderPath);
    LastPoll = std::chrono::steady_clock::now();
}

void TImageLoader::SetWatchPollInterval(std::chrono::milliseconds interval)
{
    std::lock_guard lock(Lock);
    WatchInterval = interval;
}

// ---- list handling --------------------------------------------------------

void TImageLoader::ScanFolderLocked()
{
    Files.clear();
    ++ListGeneration;
    DatesArrived = false;
    ScreenSeen = false;
    FolderRead = std::chrono::steady_clock::now();
    Watch.Close();
    Changes.Clear();
    ReplacingEntry = 0;
    Files = ScanImageFiles(FolderPath, SusieExtensions, TFileSort::NeedsTimes(Order));
    SortFilesLocked();
    OpenWatchLocked();
}

void TImageLoader::SortFilesLocked()
{
    if (TFileSort::NeedsTimes(Order))
        StatEntries(FolderPath, Files);
    TFileSort(Order, Ascend, {NaturalNames, DateTakenOrder}).Sort(Files);
}

void TImageLoader::RequestReloadLocked()
{
    Reload = true;
    Idle = false;
    Wake.notify_all();
}

void TImageLoader::SetFolder(const QString& folder, bool selectFirst)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    std::lock_guard lock(Lock);
    if (path == FolderPath)
        return;
    FolderPath = path;
    ScanFolderLocked();
    Idle = false;
    if (Files.empty()) {
        Post(TLoaderMessage::SlotReady({}, false));
        Current = -1;
    } else if (selectFirst) {
        if (Current != 0)
            Current = 0;
        else
            Reload = true;
    } else {
        // The old position means nothing in the new list; the caller selects
        // an entry next. Keeping it would let the loop deliver whatever file
        // now sits at that number.
        Current = -1;
    }
    Wake.notify_all();
}

void TImageLoader::SelectFile(const QString& path)
{
    QString folder, name;
    PathParts::Split(path, &folder, &name);
    std::lock_guard lock(Lock);
    if (!folder.isEmpty() && folder != FolderPath) {
        FolderPath = folder;
        ScanFolderLocked();
        Current = IndexOfLocked(name);
        RequestReloadLocked();
        return;
    }
    const int previous = Current;
    LeaveDocumentLocked(IndexOfLocked(name));
    LeaveFullSizeLocked(IndexOfLocked(name));
    Current = IndexOfLocked(name);
    if (ExactIndexLocked(name) < 0) {
        // A file made after the last scan (a hand-off of a file just
        // written, say) is not in the list yet: the folder is read again
        // for new files, which are appended, so no position moves.
        const size_t count = Files.size();
        AddNewFiles();
        if (Files.size() != count) {
            Current = IndexOfLocked(name);
            Post(TLoaderMessage::ListChanged());
        }
    }
    Idle = false;
    if (Current == previous)
        RequestReloadLocked();
    Wake.notify_all();
}

void TImageLoader::SetSortOrder(uint8_t order)
{
    std::lock_guard lock(Lock);
    if (order == Order)
        return;
    Order = order;
    ResortLocked();
}

void TImageLoader::SetSortAscend(bool ascending)
{
    std::lock_guard lock(Lock);
    if (ascending == Ascend)
        return;
    Ascend = ascending;
    ResortLocked();
}

void TImageLoader::SetDateTaken(bool on)
{
    std::lock_guard lock(Lock);
    if (on == DateTakenOrder)
        return;
    DateTakenOrder = on;
    if (Order == TFileSort::ByDate)
        ResortLocked();
    Wake.notify_all();
}

// A batch of the dates still unknown, read without the lock (the first
// 64 KiB of each file). After the last batch the list is sorted again with
// them, keeping the current file current without decoding anything again:
// the next pass evicts and prefetches around its new position. False when
// there was nothing to read, with *due set when there will be.
bool TImageLoader::ReadSomeDates(std::chrono::steady_clock::time_point* due)
{
    constexpr size_t Batch = 64;
    std::vector<std::pair<uint64_t, QString>> wanted;
    {
        std::lock_guard lock(Lock);
        if (!DateTakenOrder || Order != TFileSort::ByDate || Terminated)
            return false;
        for (const TFileEntry& entry : Files) {
            if (!entry.TakenRead)
                wanted.emplace_back(entry.Id, FolderPath + entry.Name);
            if (wanted.size() == Batch)
                break;
        }
        if (wanted.empty() && !DatesArrived)
            return false;
        const auto start = ScreenSeen ? ScreenSeenAt + DatesAfterScreen : FolderRead + DatesWithoutScreen;
        if (std::chrono::steady_clock::now() < start) {
            *due = start;
            return false;
        }
        Idle = false;
    }
    std::vector<int64_t> dates;
    dates.reserve(wanted.size());
    for (const auto& [id, path] : wanted)
        dates.push_back(DateTaken::OfFile(path));

    std::unordered_map<uint64_t, int64_t> byId;
    for (size_t i = 0; i < wanted.size(); ++i)
        byId.emplace(wanted[i].first, dates[i]);
    std::lock_guard lock(Lock);
    // The list may have changed meanwhile: the entries are found by id.
    size_t found = 0;
    for (TFileEntry& entry : Files) {
        if (found == byId.size())
            break;
        const auto it = entry.TakenRead ? byId.end() : byId.find(entry.Id);
        if (it == byId.end())
            continue;
        entry.TakenTime = it->second;
        entry.TakenRead = true;
        DatesArrived = DatesArrived || it->second != 0;
        ++found;
    }
    if (!wanted.empty() || !DatesArrived || Order != TFileSort::ByDate || !DateTakenOrder)
        return true;
    DatesArrived = false;
    const QString name = (Current >= 0 && Current < int(Files.size())) ? Files[size_t(Current)].Name : QString();
    SortFilesLocked();
    if (!name.isEmpty())
        Current = IndexOfLocked(name);
    Reload = true;  // a pass around the new position: nothing is shown again
    Post(TLoaderMessage::ListChanged());
    return true;
}

void TImageLoader::PictureOnScreen()
{
    std::lock_guard lock(Lock);
    if (ScreenSeen)
        return;
    ScreenSeen = true;
    ScreenSeenAt = std::chrono::steady_clock::now();
    Idle = false;
    Wake.notify_all();
}

void TImageLoader::SetNaturalOrder(bool on)
{
    std::lock_guard lock(Lock);
    if (on == NaturalNames)
        return;
    NaturalNames = on;
    if (Order == TFileSort::ByName)
        ResortLocked();
}

// Sorts anew and keeps the current file current; its window is emptied and
// decoded again around the file's new position.
void TImageLoader::ResortLocked()
{
    if (Files.empty())
        return;
    const QString name = (Current >= 0 && Current < int(Files.size())) ? Files[size_t(Current)].Name : QString();
    ResetWindowLocked();
    SortFilesLocked();
    Current = IndexOfLocked(name);
    RequestReloadLocked();
}

void TImageLoader::RemoveCurrent(const QString& name)
{
    std::lock_guard lock(Lock);
    // The entry the main thread named, should the position have moved on.
    if (!name.isEmpty() && (Current < 0 || Current >= int(Files.size()) || Files[size_t(Current)].Name != name)) {
        const int i = IndexOfLocked(name);
        if (i < 0)
            return;
        Current = i;
    }
    RemoveCurrentLocked();
}

bool TImageLoader::RenameEntry(const QString& oldName, const QString& newName)
{
    std::lock_guard lock(Lock);
    const int i = ExactIndexLocked(oldName);
    if (i < 0)
        return false;
    const int c = Current;
    const QString current = (c >= 0 && c < int(Files.size())) ? Files[size_t(c)].Name : QString();
    TFileEntry& entry = Files[size_t(i)];
    entry.Name = newName;
    // A decode of the old path in progress would publish a failure: it is
    // made stale and the picture decoded again under the new name.
    const bool decoding = !entry.Slot->Loaded;
    if (decoding)
        entry.Slot->Empty();
    // Only the name order depends on the name; sorting the others again
    // could only move entries of equal size or date among themselves.
    if (Order == TFileSort::ByName)
        SortFilesLocked();
    if (c >= 0)
        Current = ExactIndexLocked(i == c ? newName : current);
    if (decoding && i == c)
        RequestReloadLocked();
    Idle = false;
    Wake.notify_all();
    return true;
}

bool TImageLoader::WithWatchClosed(const std::function<bool()>& operation)
{
    {
        std::lock_guard lock(Lock);
        Watch.Close();
    }
    const bool done = operation();
    std::lock_guard lock(Lock);
    if (!FolderPath.isEmpty())
        OpenWatchLocked();
    return done;
}

void TImageLoader::RemoveCurrentLocked()
{
    if (Current < 0 || Current >= int(Files.size()))
        return;
    // The watch is closed around our own change so it does not trigger a rescan.
    Watch.Close();
    Files.erase(Files.begin() + Current);
    int a = Files.empty() ? -1 : Current;
    if (a >= 0 && a < int(Files.size())) {
        RequestReloadLocked();
        if (Files[size_t(a)].Slot->Loaded)
            Files[size_t(a)].Slot->NotifyPending = false;
    }
    if (a >= int(Files.size())) {
        a = int(Files.size()) - 1;
        if (Files[size_t(a)].Slot->Loaded)
            Files[size_t(a)].Slot->NotifyPending = false;
    }
    Current = a;
    Idle = false;
    OpenWatchLocked();
    Wake.notify_all();
}

// Files deleted meanwhile leave the list as the folder watch would take
// them out, so a current file that is gone gives way to its neighbour
// instead of being decoded as an empty picture. The folder is not read for
// new files: the watch brings those.
void TImageLoader::Refresh()
{
    std::lock_guard lock(Lock);
    if (Files.empty())
        return;
    const int c = Current;
    const size_t count = Files.size();
    DropVanishedLocked(nullptr);
    if (Files.size() != count || Current != c)
        Post(TLoaderMessage::ListChanged());
    if (Files.empty())
        return;
    ResetWindowLocked();
    RequestReloadLocked();
}

void TImageLoader::ResetWindow()
{
    std::lock_guard lock(Lock);
    ResetWindowLocked();
}

void TImageLoader::ResetWindowLocked()
{
    const int lo = std::max(0, Current - Radius);
    const int hi = std::min(int(Files.size()) - 1, Current + Radius);
    for (int i = lo; i <= hi; ++i) {
        Files[size_t(i)].Slot->Empty();
        Files[size_t(i)].Slot->PictureBytes = -1;  // the file may have changed
    }
}

// A document left at another page than its first is emptied, so that it
// shows its first page when it is current again; a pass then decodes it
// afresh should the loop already have served the position it goes back to.
void TImageLoader::LeaveDocumentLocked(int next)
{
    if (Current == next || Current < 0 || Current >= int(Files.size()))
        return;
    TBufImage& slot = *Files[size_t(Current)].Slot;
    if (slot.Page == 0 && slot.WantedPage == 0)
        return;
    slot.Empty();
    RequestReloadLocked();
}

void TImageLoader::SetBufferRadius(int n)
{
    std::lock_guard lock(Lock);
    Radius = (n >= 0 && n <= 10) ? n : 1;
}

void TImageLoader::SetPrefetchBudget(int64_t bytes)
{
    std::lock_guard lock(Lock);
    Budget = bytes;
}

int TImageLoader::BufferRadius() const
{
    std::lock_guard lock(Lock);
    return Radius;
}

void TImageLoader::SetAutoRotate(bool on)
{
    std::lock_guard lock(Lock);
    AutoRotate = on;
}

void TImageLoader::SetCurrentIndex(int index)
{
    std::lock_guard lock(Lock);
    LeaveDocumentLocked(index);
    LeaveFullSizeLocked(index);
    Current = index;
    TakeFullSizeRequestLocked();
    Idle = false;
    Wake.notify_all();
}

// ---- queries --------------------------------------------------------------

// Linux names that differ only in case are different files: the exact name
// wins, and a match without regard to case is taken only when no entry has
// the exact name.
int TImageLoader::IndexOfLocked(const QString& name) const
{
    if (name.isEmpty())
        return -1;
    if (const int exact = ExactIndexLocked(name); exact >= 0)
        return exact;
    for (size_t i = 0; i < Files.size(); ++i) {
        if (LocaleCollator::EqualsIgnoreCase(Files[i].Name, name))
            return int(i);
    }
    return -1;
}

int TImageLoader::ExactIndexLocked(const QString& name) const
{
    for (size_t i = 0; i < Files.size(); ++i) {
        if (Files[i].Name == name)
            return int(i);
    }
    return -1;
}

QString TImageLoader::Folder() const
{
    std::lock_guard lock(Lock);
    return FolderPath;
}

QString TImageLoader::CurrentName() const
{
    std::lock_guard lock(Lock);
    return (Current >= 0 && Current < int(Files.size())) ? Files[size_t(Current)].Name : QString();
}

QString TImageLoader::NameAt(int index) const
{
    std::lock_guard lock(Lock);
    return (index >= 0 && index < int(Files.size())) ? Files[size_t(index)].Name : QString();
}

std::shared_ptr<TBufImage> TImageLoader::SlotAt(int index) const
{
    std::lock_guard lock(Lock);
    return (index >= 0 && index < int(Files.size())) ? Files[size_t(index)].Slot : nullptr;
}

std::shared_ptr<TBufImage> TImageLoader::FindSlot(TSlotTicket ticket) const
{
    std::lock_guard lock(Lock);
    for (const TFileEntry& entry : Files) {
        if (entry.Id == ticket.Entry)
            return entry.Slot->Generation == ticket.Generation ? entry.Slot : nullptr;
    }
    return nullptr;
}

int TImageLoader::IndexOf(const QString& name) const
{
    std::lock_guard lock(Lock);
    return IndexOfLocked(name);
}

int TImageLoader::Count() const
{
    std::lock_guard lock(Lock);
    return int(Files.size());
}

int TImageLoader::CurrentIndex() const
{
    std::lock_guard lock(Lock);
    return Current;
}

uint8_t TImageLoader::SortOrder() const
{
    std::lock_guard lock(Lock);
    return Order;
}

bool TImageLoader::SortAscend() const
{
    std::lock_guard lock(Lock);
    return Ascend;
}

bool TImageLoader::WaitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(Lock);
    return IdleCv.wait_for(lock, timeout, [this] { return Idle; });
}
