#pragma once

// The command line's own requests: --help and --version print their text
// and end the program before any window or hand-off, unless a file or
// folder of that name exists in the working folder, which then opens as
// any other start path.

#include <QString>

namespace CommandLineHelp {

enum class TRequest { None, Help, Version };

// What the first argument asks for; existsHere: whether the working folder
// holds an entry of that name.
TRequest Request(const QString& argument, bool existsHere);

// The usage: the one optional path, where the settings live, the
// environment variables the program reads.
QString Usage();
QString Version();

} // namespace CommandLineHelp
