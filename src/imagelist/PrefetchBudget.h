#pragma once

// How much of the prefetch window may hold decoded pictures. A window of five
// 16000 x 16000 pictures would take 5 GiB, so the pictures are kept within a
// budget: the current one always, its neighbours nearest first while they
// fit beside it. Pure functions, so the decisions can be tested as tables.

#include <cstdint>
#include <span>
#include <vector>

namespace PrefetchBudget {

inline constexpr int64_t MinBytes = int64_t(512) << 20;
inline constexpr int64_t MaxBytes = int64_t(2) << 30;

// The budget on a machine with this much physical memory: an eighth of it,
// at least MinBytes (also when the size is unknown, 0) and at most MaxBytes.
int64_t ForMemory(int64_t physicalBytes);

// The physical memory of this machine; 0 when the system does not tell.
int64_t PhysicalMemory();

// The neighbours of position within radius, clipped to 0 .. count - 1,
// nearest first; of two at the same distance the one after the position
// comes first, since viewers mostly step forward.
std::vector<int> NearestFirst(int position, int radius, int count);

// How many of the neighbours (their picture sizes nearest first) may hold
// their pictures beside the current one: the longest run from the nearest
// whose sizes, with the current picture's, stay within the budget. A size
// not known yet (< 0) is taken to be the current picture's, the best guess
// in a folder of like pictures; the decode tells the truth.
int Fitting(int64_t currentBytes, std::span<const int64_t> nearestFirst, int64_t budget);

} // namespace PrefetchBudget
