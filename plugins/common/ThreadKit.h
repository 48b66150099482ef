#pragma once

// How many threads one decode in our plug-ins may use, decided once for all
// codecs: the machine's cores, at most MaxDecodeThreads (more only fight the
// viewer's other work), or fewer where the viewer asks for fewer on the
// calling thread (GetDecodeThreads: one for a neighbour decoded ahead).
// ZORVIN_SPI_THREADS=n (1 to 64) in the environment sets it instead, the
// viewer's wish aside; it is read at the first call. The tests compare the
// pixels of one thread with those of several through it.

namespace ThreadKit {

constexpr int MaxDecodeThreads = 8;

int DecodeThreads();

} // namespace ThreadKit
