#include "platform/FolderWatch.h"

#include "platform/NativePath.h"
#include "platform/PlatformLog.h"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

TFolderWatch::~TFolderWatch()
{
    Close();
}

bool TFolderWatch::Open(const QString& folder)
{
    Close();
    Folder = folder;
    Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (Fd < 0) {
        qCWarning(lcPlatform) << "cannot watch folder" << folder << ":" << strerror(errno);
        return false;
    }
    // Name changes (creation, deletion and both halves of a rename) and the
    // close of a file written: a write still going on tells nothing.
    const uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
                          | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (inotify_add_watch(Fd, NativePath::Encode(folder).constData(), mask) < 0) {
        // The list is then only refreshed by hand.
        qCWarning(lcPlatform) << "cannot watch folder" << folder << ":" << strerror(errno);
        Close();
        return false;
    }
    return true;
}

void TFolderWatch::Close()
{
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
}

// The folder itself removed or moved away ends the watch: the list then no
// longer follows it, which only the log tells.
void TFolderWatch::Collect(const char* events, size_t size, std::vector<TFolderEvent>& out) const
{
    using K = TFolderEvent::TKind;
    for (size_t at = 0; at + sizeof(inotify_event) <= size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        at += sizeof(inotify_event) + event->len;
        const QString name = event->len ? NativePath::Decode(event->name, qsizetype(strnlen(event->name, event->len)))
                                        : QString();
        if (event->mask & IN_Q_OVERFLOW) {
            out.push_back({K::Overflow, QString()});
        } else if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
            qCWarning(lcPlatform) << "folder no longer watched, it went away:" << Folder;
            out.push_back({K::FolderGone, QString()});
        } else if (event->mask & IN_CREATE) {
            out.push_back({K::Created, name});
        } else if (event->mask & IN_DELETE) {
            out.push_back({K::Deleted, name});
        } else if (event->mask & IN_MOVED_FROM) {
            out.push_back({K::MovedAway, name});
        } else if (event->mask & IN_MOVED_TO) {
            out.push_back({K::MovedIn, name});
        } else if (event->mask & IN_CLOSE_WRITE) {
            out.push_back({K::Written, name});
        }
    }
}

std::vector<TFolderEvent> TFolderWatch::Read()
{
    std::vector<TFolderEvent> events;
    if (Fd < 0)
        return events;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(Fd, buffer, sizeof buffer);
        if (n > 0) {
            Collect(buffer, size_t(n), events);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;  // EAGAIN: drained
    }
    return events;
}
