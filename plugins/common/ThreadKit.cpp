#include "ThreadKit.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace ThreadKit {

namespace {

int Decide()
{
    if (const char* set = std::getenv("ZORVIN_SPI_THREADS")) {
        const int n = std::atoi(set);
        if (n >= 1 && n <= 64)
            return n;
    }
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, MaxDecodeThreads);
}

} // namespace

int DecodeThreads()
{
    static const int threads = Decide();
    return threads;
}

} // namespace ThreadKit
