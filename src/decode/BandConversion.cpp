/*
 * Converts a decoded picture's rows in place through a shared colour transform, either band by
 * band on a worker thread while decoding goes on, or in one pass at the end. Started records the
 * buffer and starts the worker for large pictures. RowsDone and the worker share Decoded and
 * Converted under Mutex. Finish or Failed ends the worker.
 */
#include "decode/BandConversion.h"

#include <system_error>

TBandConversion::TBandConversion(std::shared_ptr<const TColorTransform> transform)
    : Transform(std::move(transform))
{
}

TBandConversion::~TBandConversion()
{
    // Joining here matters: destroying a still-joinable std::thread terminates the program.
    Stop(true);
}

void TBandConversion::Started(uint8_t* bits, qsizetype stride, int width, int height)
{
    Bits = bits;
    Stride = stride;
    Width = width;
    Height = height;
    const qint64 split = TColorTransform::SplitPixels();
    if (split <= 0 || qint64(width) * height <= split)
        return;
    try {
        Thread = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
        // No thread to be had: Finish converts every row.
    }
}

void TBandConversion::RowsDone(int endRow)
{
    if (!Thread.joinable())
        return;
    bool wake = false;
    {
        const std::lock_guard lock(Mutex);
        // Wakes only for a full band: with Converted 64, endRow 130 wakes (66 rows), endRow 120
        // does not.
        wake = endRow - Converted >= BandRows;
        Decoded = endRow;
    }
    if (wake)
        Wake.notify_one();
}

void TBandConversion::Failed()
{
    Stop(true);
    Bits = nullptr;
}

void TBandConversion::Work()
{
    std::unique_lock lock(Mutex);
    for (;;) {
        Wake.wait(lock, [this] { return Done || Decoded - Converted >= BandRows; });
        // After the last row the rest is taken whatever its size; after a
        // failure nothing more.
        if (Abandoned || Decoded == Converted)
            return;
        // The worker takes every row decoded so far, not just one band. Converted moves before
        // unlocking, so RowsDone counts those rows as taken.
        const int first = Converted, end = Decoded;
        Converted = end;
        lock.unlock();
        Convert(first, end);
        lock.lock();
    }
}

void TBandConversion::Convert(int firstRow, int endRow) const
{
    if (firstRow < endRow)
        Transform->ConvertRows(Bits + Stride * firstRow, Stride, Width, endRow - firstRow);
}

void TBandConversion::Stop(bool abandon)
{
    {
        const std::lock_guard lock(Mutex);
        Done = true;
        Abandoned = abandon;
        // Setting Decoded to Height hands the worker the last rows whatever their count. An
        // abandoned stop returns without converting.
        if (!abandon)
            Decoded = Height;
    }
    Wake.notify_one();
    if (Thread.joinable())
        Thread.join();
}

void TBandConversion::Finish()
{
    // Null before Started or after Failed, so there is nothing to convert.
    if (!Bits)
        return;
    if (Thread.joinable())
        Stop(false);  // the thread converts the last rows and ends
    else
        Convert(0, Height);
    Bits = nullptr;
}
