#pragma once

// What the loader thread tells the main thread. A message is handled later,
// after the list may have changed: it names a slot by its entry's identity
// and the slot's generation, never by address (a freed slot's address may be
// a new slot's by then), and it owns what it carries, so a message dropped
// unhandled frees it.

#include <cstdint>
#include <functional>
#include <memory>

#include <QString>

#include "decode/GifDecoder.h"

// A slot as it was when the message was posted: its entry's identity (see
// TFileEntry::Id; no other entry of the process has it) and the slot's
// generation (see TBufImage::Generation). Entry 0 names no slot.
struct TSlotTicket {
    uint64_t Entry = 0;
    uint64_t Generation = 0;

    bool Empty() const { return Entry == 0; }
};

struct TLoaderMessage {
    enum class TKind {
        SlotReady,       // show Slot (none: show nothing)
        AnimationReady,  // show Animation (null: reading it failed)
        ListChanged,     // a rescan changed the list or the position
        // The current entry's picture decoded anew (at its full size, or
        // its file rewritten): shown in place of the one shown, where the
        // view stands.
        SlotReplaced,
        // Path's file was rewritten in place (any entry, current or not):
        // what is made of its content (thumbnails) is out of date.
        FileRewritten,
        // The current entry's slot holds a preview (Preview) while its
        // picture decodes: shown in the picture's place, nothing else
        // changes until the picture comes (SlotReady).
        PreviewReady,
    };

    TKind Kind = TKind::ListChanged;
    TSlotTicket Slot;
    bool TakePosition = false;  // SlotReady: the main thread takes the loader's position
    std::unique_ptr<TGifAnimation> Animation;
    QString Path;  // FileRewritten

    static TLoaderMessage SlotReady(TSlotTicket slot, bool takePosition)
    {
        TLoaderMessage m;
        m.Kind = TKind::SlotReady;
        m.Slot = slot;
        m.TakePosition = takePosition;
        return m;
    }
    static TLoaderMessage AnimationReady(std::unique_ptr<TGifAnimation> animation)
    {
        TLoaderMessage m;
        m.Kind = TKind::AnimationReady;
        m.Animation = std::move(animation);
        return m;
    }
    static TLoaderMessage ListChanged() { return TLoaderMessage(); }
    static TLoaderMessage FileRewritten(const QString& path)
    {
        TLoaderMessage m;
        m.Kind = TKind::FileRewritten;
        m.Path = path;
        return m;
    }
    static TLoaderMessage SlotReplaced(TSlotTicket slot)
    {
        TLoaderMessage m;
        m.Kind = TKind::SlotReplaced;
        m.Slot = slot;
        return m;
    }
    static TLoaderMessage PreviewReady(TSlotTicket slot)
    {
        TLoaderMessage m;
        m.Kind = TKind::PreviewReady;
        m.Slot = slot;
        return m;
    }
};

// Hands a message to the main thread without waiting (the application queues
// a call into the image list manager; tests queue it for themselves).
using TPostFunc = std::function<void(TLoaderMessage message)>;
