#pragma once

// The loader thread and owner of the image list: it decodes the current entry,
// tells the main thread, prefetches the neighbours inside the window of
// BufferRadius entries on each side as far as the memory budget allows,
// empties slots that leave the window, and polls the folder watch to pick up
// files that appear, vanish or are rewritten.
//
// One lock guards the list, the folder, CurrentIndex, Reload, the watch and
// every slot's fields. Decoding runs without the lock into a private slot and
// is published under it, unless the slot was emptied meanwhile.

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "decode/PluginExtensions.h"
#include "imagelist/FolderChanges.h"
#include "imagelist/LoaderMessage.h"
#include "imagelist/TFileEntry.h"
#include "platform/FolderWatch.h"

// Decodes one file into a slot (the readers; tests record the calls): the
// page of a document that the slot's WantedPage names, at its full size when
// the slot's WantFullSize asks for it.
using TDecodeFunc = std::function<void(TBufImage* slot, const QString& path, bool autoRotate)>;
// Reads an animated GIF for display; null when that fails.
using TAnimationFunc = std::function<std::unique_ptr<TGifAnimation>(const QString& path)>;
// The bytes a file's picture will take once decoded, from its header; -1
// when that is not known before decoding.
using TMeasureFunc = std::function<int64_t(const QString& path)>;
// Fills a slot's Preview (and PreviewFullSize) with a quick preview of a
// picture that decodes slowly; leaves it null when there is none.
using TPreviewFunc = std::function<void(TBufImage* slot, const QString& path, bool autoRotate)>;

// Told when the loader starts decoding (true: the current picture or a
// neighbour) and when it has no decode left (false). Called on the loader's
// thread under its lock, so it must be quick and take no lock of the loader.
using TBusyFunc = std::function<void(bool busy)>;

class TImageLoader {
public:
    // Without a measure function every neighbour's size is learnt by
    // decoding it. With a preview function the current entry's preview goes
    // to the main thread (PreviewReady) before its picture is decoded, and
    // the window's neighbours get their previews before their pictures, so
    // that stepping onto one shows its preview at once.
    TImageLoader(TPostFunc post, TDecodeFunc decode, TAnimationFunc readAnimation,
                 const TPluginExtensions* susieExtensions, TMeasureFunc measure = {}, TPreviewFunc preview = {});
    // Stops the thread and waits for it (a decode in progress finishes first).
    ~TImageLoader();
    TImageLoader(const TImageLoader&) = delete;
    TImageLoader& operator=(const TImageLoader&) = delete;

    // List handling, main thread.
    void SetFolder(const QString& folder, bool selectFirst);
    void SelectFile(const QString& path);
    void SetSortOrder(uint8_t order);
    void SetSortAscend(bool ascending);
    // The name order weighs runs of digits by their value.
    void SetNaturalOrder(bool on);
    // The date order takes the date a photo was taken (EXIF), the file time
    // where there is none. The list is sorted at once by what is known; the
    // loop reads the dates when it has nothing else to do and sorts again,
    // the current file staying current, when they are all in.
    void SetDateTaken(bool on);
    // The window has the current picture on screen: the reading of the
    // dates starts DatesAfterScreen later (without this call,
    // DatesWithoutScreen after the folder was read), so that it never
    // competes with the first picture on its way to the screen. While the
    // dates are due the loop does not count as idle.
    void PictureOnScreen();
    static constexpr std::chrono::milliseconds DatesAfterScreen{250};
    static constexpr std::chrono::milliseconds DatesWithoutScreen{2000};
    // Drops the current entry (its file was trashed or moved away); a name
    // given picks that entry should the position have moved on.
    void RemoveCurrent(const QString& name = QString());
    // The file of entry oldName now has the name newName: the entry keeps its
    // slot and moves to its place in the name order (the other orders keep
    // it where it is); the current file stays current. False when no entry
    // has that exact name.
    bool RenameEntry(const QString& oldName, const QString& newName);
    // Runs a file operation with the folder watch closed, so that the
    // program's own change sets off no rescan; returns its result.
    bool WithWatchClosed(const std::function<bool()>& operation);

    QString Folder() const;
    QString CurrentName() const;
    QString NameAt(int index) const;
    std::shared_ptr<TBufImage> SlotAt(int index) const;
    int IndexOf(const QString& name) const;
    int Count() const;
    int CurrentIndex() const;
    void SetCurrentIndex(int index);
    uint8_t SortOrder() const;
    bool SortAscend() const;

    // Empties the window and decodes it again; entries whose files are gone
    // leave the list first.
    void Refresh();
    void ResetWindow();
    void SetBufferRadius(int n);
    int BufferRadius() const;
    void SetAutoRotate(bool on);
    // The bytes the window's pictures may take together (PrefetchBudget);
    // by default the budget for this machine's memory.
    void SetPrefetchBudget(int64_t bytes);

    // The lock that guards the list and every slot's fields, for callers that
    // read or change a slot (the manager, the view's picture hand-off).
    std::mutex& ListLock() const { return Lock; }
    // The slot a message names, or null when its entry has left the list or
    // the slot was emptied since the message was posted.
    std::shared_ptr<TBufImage> FindSlot(TSlotTicket ticket) const;
    // For callers that hold ListLock already.
    int CountLocked() const { return int(Files.size()); }
    std::shared_ptr<TBufImage> SlotAtLocked(int index) const
    {
        return (index >= 0 && index < int(Files.size())) ? Files[size_t(index)].Slot : nullptr;
    }

    // Whoever shares the cores with the decodes (the thumbnail workers)
    // learns when to stand aside: handler is told the present state at once,
    // then each change. An empty handler stops the calls; once this returns,
    // no call of the handler before it is still running.
    void SetBusyHandler(TBusyFunc handler);

    // How often the folder watch is polled while idle (4 s by default).
    void SetWatchPollInterval(std::chrono::milliseconds interval);
    // Waits until the loop has nothing left to do; false on timeout. A loop
    // that holds its prefetch back for the main thread counts as idle.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // The main thread has handled the picture last posted: the neighbours'
    // decodes may start. Without this call they start after PrefetchHoldLimit.
    void ResumePrefetch();
    // Runs a pass for the current entry even when it has not moved, so that
    // a slot marked NotifyPending (an animation to hand over) is posted.
    void RequestDelivery();
    // The current entry at index is shown at its actual pixels: a picture
    // decoded at a reduced scale is decoded at its full size, replacing the
    // reduced one in its slot (SlotReplaced). Stepping away empties it.
    void RequestFullSize(int index);
    static constexpr std::chrono::milliseconds PrefetchHoldLimit{300};
    // For the whole-program tests: the current entry's decode waits this
    // long after its preview was posted, so that the preview can be seen on
    // any machine. 0 (the default) waits not at all.
    void SetPreviewHold(std::chrono::milliseconds hold);

private:
    void Execute();
    void SetBusyLocked(bool busy);
    bool ProcessPass(int& last);
    void PollWatch(int& last);
    bool ReadSomeDates(std::chrono::steady_clock::time_point* due);
    void Rescan(int& last);
    void DecodeRewrittenLocked(const QStringList& names);
    void DropVanishedLocked(int* last);
    void AddNewFiles();
    void Evict(int lo, int hi);
    bool Decode(const std::shared_ptr<TBufImage>& slot, const QString& path);
    void HoldPrefetch(std::unique_lock<std::mutex>& lock, int position);
    void DecodeFullSize(std::unique_lock<std::mutex>& lock, const std::shared_ptr<TBufImage>& slot,
                        uint64_t entry, int position, const QString& path);
    void LeaveFullSizeLocked(int next);
    void TakeFullSizeRequestLocked();
    void MakeLaterFrames(std::unique_lock<std::mutex>& lock, const std::shared_ptr<TBufImage>& slot,
                         int position, const QString& path);
    void Prefetch(std::unique_lock<std::mutex>& lock, int position);
    void MakePreview(std::unique_lock<std::mutex>& lock, const std::shared_ptr<TBufImage>& slot, const QString& path);
    void PostPreview(std::unique_lock<std::mutex>& lock, const std::shared_ptr<TBufImage>& slot, uint64_t entry,
                     const QString& path);
    void MakeNeighbourPreviews(std::unique_lock<std::mutex>& lock, int position);
    void MeasureWindow(std::unique_lock<std::mutex>& lock, int position);
    int NextToPrefetch(int position);
    std::vector<int> FitWindow(int position, int* fitting = nullptr, int64_t extraBytes = 0);
    void ScanFolderLocked();
    void SortFilesLocked();
    void ResortLocked();
    void ResetWindowLocked();
    void RequestReloadLocked();
    void RemoveCurrentLocked();
    int IndexOfLocked(const QString& name) const;
    int ExactIndexLocked(const QString& name) const;
    void OpenWatchLocked();
    void LeaveDocumentLocked(int next);

    TPostFunc Post;
    TDecodeFunc DecodeFile;
    TAnimationFunc ReadAnimation;
    const TPluginExtensions* SusieExtensions;
    TMeasureFunc Measure;
    TPreviewFunc PreviewFile;
    std::chrono::milliseconds PreviewHold{0};

    mutable std::mutex Lock;
    std::condition_variable Wake;      // the loop: something changed, or stop
    std::condition_variable IdleCv;    // WaitIdle: the loop went idle
    TFileList Files;
    QString FolderPath;                // with a trailing "/"; empty before the first open
    int Current = -1;
    uint64_t ListGeneration = 0;  // counts folder scans
    uint64_t ProcessedList = 0;   // the loop's: the list its last position belongs to
    uint8_t Order = 0;
    bool Ascend = true;
    bool NaturalNames = false;
    bool DateTakenOrder = false;
    bool DatesArrived = false;  // dates read since the list was last sorted
    bool ScreenSeen = false;     // PictureOnScreen since the folder was read
    std::chrono::steady_clock::time_point ScreenSeenAt{};
    std::chrono::steady_clock::time_point FolderRead{};
    int Radius = 2;
    int64_t Budget;
    bool Reload = false;
    uint64_t FullSizeEntry = 0;  // the entry whose full size was asked for, until it is current
    bool AutoRotate = false;
    bool Idle = false;
    bool Busy = false;          // decoding, as last told to BusyHandler
    TBusyFunc BusyHandler;
    bool PrefetchHeld = false;
    bool Terminated = false;
    TFolderWatch Watch;
    TFolderChanges Changes;
    uint64_t ReplacingEntry = 0;  // the current entry whose file was rewritten while shown
    std::chrono::milliseconds WatchInterval{4000};
    std::chrono::steady_clock::time_point LastPoll{};

    std::thread Thread;  // last: starts after every field above is ready
};
