#pragma once

#include <cstddef>

#include "SusiePlugin.h"

// The LocalAlloc family (declared in the plug-in header) lives in
// LocalMemory.cpp. How many blocks are allocated right now: the tests check
// that a failed or finished decode leaves none behind.
size_t LocalMemoryBlockCount();
