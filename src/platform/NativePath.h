#pragma once

// File names on Linux are bytes, usually but not always UTF-8. Qt turns the
// bytes of an invalid sequence into U+FFFD, which cannot be turned back: such
// a file could be listed but never opened. Here every byte that is not part
// of a valid UTF-8 sequence becomes the lone surrogate U+DC00 + byte (it
// can never come from valid UTF-8), and encoding turns it back into that
// byte, so every name survives the trip through a QString exactly.

#include <QByteArray>
#include <QString>

namespace NativePath {

QString Decode(const char* bytes, qsizetype size);
QString Decode(const QByteArray& bytes);
QByteArray Encode(const QString& path);

// The name for people: every escaped byte shows as U+FFFD.
QString ForDisplay(const QString& path);

enum class TKind { Missing, File, Folder, Other };
// What the path names, links followed.
TKind KindOf(const QString& path);

} // namespace NativePath
