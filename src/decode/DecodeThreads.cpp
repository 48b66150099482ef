/*
 * Keeps a per-thread decode thread count that TScope sets and restores and that GetDecodeThreads
 * reports.
 */
#include "decode/DecodeThreads.h"

namespace {

thread_local int Threads = 0;

} // namespace

namespace DecodeThreads {

TScope::TScope(int threads) : Saved(Threads)
{
    Threads = threads;
}

TScope::~TScope()
{
    Threads = Saved;
}

} // namespace DecodeThreads

extern "C" int GetDecodeThreads(void)
{
    return Threads;
}
