#include "imagelist/FolderChanges.h"

#include <algorithm>

void TFolderChanges::Note(const std::vector<TFolderEvent>& events, TClock::time_point now)
{
    using K = TFolderEvent::TKind;
    for (const TFolderEvent& event : events) {
        switch (event.Kind) {
        case K::Written:
            Touch(event.Name, now);
            break;
        case K::MovedIn:
            // A file renamed over another is that file rewritten; under a new
            // name it is a new entry, which the rescan adds.
            Touch(event.Name, now);
            NamesChanged = true;
            break;
        case K::Created:
            NamesChanged = true;  // its content comes with the close
            break;
        case K::Deleted:
        case K::MovedAway:
            // Gone: the rescan drops the entry, nothing to decode.
            Forget(event.Name);
            NamesChanged = true;
            break;
        case K::FolderGone:
        case K::Overflow:
            NamesChanged = true;
            break;
        }
    }
}

bool TFolderChanges::TakeNamesChanged()
{
    return std::exchange(NamesChanged, false);
}

QStringList TFolderChanges::TakeRewritten(TClock::time_point now)
{
    QStringList due;
    std::erase_if(Rewrites, [&](const TPending& p) {
        if (now - p.Last < Quiet)
            return false;
        due << p.Name;
        return true;
    });
    return due;
}

void TFolderChanges::Clear()
{
    Rewrites.clear();
    NamesChanged = false;
}

void TFolderChanges::Forget(const QString& name)
{
    std::erase_if(Rewrites, [&](const TPending& p) { return p.Name == name; });
}

void TFolderChanges::Touch(const QString& name, TClock::time_point now)
{
    for (TPending& p : Rewrites) {
        if (p.Name == name) {
            p.Last = now;
            return;
        }
    }
    Rewrites.push_back({name, now});
}
