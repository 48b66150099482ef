#pragma once

#include <QString>
#include <cstddef>
#include <vector>

// One change the folder watch saw.
struct TFolderEvent {
    enum class TKind {
        Created,     // a name appeared (a file still being written, perhaps)
        Deleted,
        MovedAway,   // renamed away from this name
        MovedIn,     // renamed to this name, over a file of that name perhaps
        Written,     // a file opened for writing was closed
        FolderGone,  // the folder itself was removed or moved
        Overflow,    // the system dropped events: anything may have changed
    };
    TKind Kind;
    QString Name;  // empty for FolderGone and Overflow

    bool operator==(const TFolderEvent&) const = default;
};

// Watches one folder, not recursively, for names that appear, vanish or are
// renamed (files and sub-folders), and for files closed after writing.
// Read without blocking: the loader asks as its loop turns.
class TFolderWatch {
public:
    TFolderWatch() = default;
    ~TFolderWatch();
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    // Starts watching; false when the folder cannot be watched (then the list
    // simply never rescans).
    bool Open(const QString& folder);
    void Close();
    bool IsOpen() const { return Fd >= 0; }

    // The events since the last call, in order; drains them.
    std::vector<TFolderEvent> Read();

private:
    void Collect(const char* events, size_t size, std::vector<TFolderEvent>& out) const;

    int Fd = -1;
    QString Folder;
};
