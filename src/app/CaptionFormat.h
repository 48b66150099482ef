#pragma once

#include <QString>
#include <cstdint>

// The title bar text: the caption format with " - Zorvin Lite" appended and
// its tokens replaced, each in turn, left to right, case-sensitive.
struct TCaptionValues {
    QString Folder;  // ends with "/"
    QString Name;
    int Zoom = 0;
    int Index = -1;  // zero-based
    int Count = 0;
    int Width = -1;  // negative: unknown, the token shows nothing
    int Height = -1;
};

namespace CaptionFormat {

constexpr const char* Product = "Zorvin Lite";

// The file's size in bytes, or -1 when it cannot be opened.
int64_t FileLength(const QString& path);

QString Build(const QString& format, const TCaptionValues& values);

// The text with every control character made visible, so that a file name
// holding a line break or a tab cannot break or hide part of the title: a
// C0 control shows as its control picture (U+2400 + code, a line feed as
// "␊"), DEL as "␡", a C1 control as U+FFFD, the line and paragraph
// separators as "␤".
QString VisibleControls(const QString& text);

// "<curdir>": the current folder's own name.
QString FolderName(const QString& folder);

} // namespace CaptionFormat
