#pragma once

#include <QByteArray>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <memory>

// Reads an open file into memory, at most `limit` bytes from its start.
// Readers copy the file instead of mapping it: a mapped file that another
// program truncates while we decode would kill the viewer with SIGBUS.
QByteArray ReadFileBytes(QFile& file, int64_t limit);

// Opens a plain file for reading by its exact bytes (see NativePath); null for
// anything else: opening a FIFO or a device named like an image would block
// the loader or never end.
std::unique_ptr<QFile> OpenPlainFile(const QString& path);

// The same as ReadFileBytes for a path, with POSIX calls only, so that it may run before the
// application object exists. Only a plain file is read (a FIFO named like an
// image is never opened for reading); anything else gives an empty array.
// opened, when given, tells a plain file that was opened from one that was not.
QByteArray ReadPlainFile(const QByteArray& nativePath, int64_t limit, bool* opened = nullptr);

// Asks the kernel to back a large, not yet touched buffer with huge pages.
// Filling a fresh 100 MB picture otherwise costs one page fault per 4 KiB,
// which in a virtual machine is most of the time a large decode takes.
// Only whole 2 MiB blocks inside the buffer are advised; small buffers and
// kernels without transparent huge pages are left alone.
void AdviseHugePages(void* data, size_t size);
