#include "ThreadKit.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "SusiePlugin.h"

// Weak: a host without the export loads the plug-in all the same.
extern "C" int GetDecodeThreads(void) __attribute__((weak));

namespace ThreadKit {

namespace {

// The environment's count, or 0.
int Fixed()
{
    const char* set = std::getenv("ZORVIN_SPI_THREADS");
    const int n = set ? std::atoi(set) : 0;
    return n >= 1 && n <= 64 ? n : 0;
}

int Cores()
{
    return std::clamp(int(std::thread::hardware_concurrency()), 1, MaxDecodeThreads);
}

} // namespace

int DecodeThreads()
{
    static const int fixed = Fixed();
    static const int cores = Cores();
    if (fixed)
        return fixed;
    const int asked = GetDecodeThreads ? GetDecodeThreads() : 0;
    return asked >= 1 ? std::min(asked, cores) : cores;
}

} // namespace ThreadKit
