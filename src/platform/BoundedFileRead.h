#pragma once

// Reading a small file of the program's own (a language file, a settings
// file, a cache, a desktop entry) whole, without trusting what the name
// points at: a link to /dev/zero or /dev/urandom would never end, a FIFO
// would block the opening, a folder has no content. Only a regular file (a
// link to one is followed) of at most the given size is read.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace BoundedFile {

enum class TRefusal {
    Missing,     // nothing of that name (a dangling link included)
    NotRegular,  // a device, FIFO, socket or folder
    TooLarge,    // more bytes than allowed, at the opening or while reading
    Unreadable,  // no access, or a read error
};

struct TReadResult {
    std::optional<QByteArray> Bytes;  // the whole content when read
    TRefusal Refusal = TRefusal::Missing;  // why not, when Bytes is empty
    int Errno = 0;  // the system's reason for Missing and Unreadable
};

// The reason for people, as the system words it ("No such file or directory").
QString RefusalText(const TReadResult& result);

// Reads at most maxBytes; a file that holds more is refused whole.
TReadResult Read(const QString& path, int64_t maxBytes);

} // namespace BoundedFile
