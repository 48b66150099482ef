#pragma once

// The colours of a picture converted band by band while the decoder is still
// producing its later rows: a second thread takes each finished band of
// BandRows rows, so on two cores the conversion hides behind the decode and
// adds about the time of the last band. Pictures of no more pixels than
// TColorTransform::SplitPixels() get no thread: Finish converts them whole.
// The decoder writes rows the thread does not touch yet: a band is handed
// over only once RowsDone says it is final.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "decode/ColorTransform.h"
#include "decode/JpegDecoder.h"

class TBandConversion final : public JpegDecoder::TRowSink {
public:
    static constexpr int BandRows = 64;

    explicit TBandConversion(std::shared_ptr<const TColorTransform> transform);
    // A conversion left unfinished (the decode failed) stops its thread.
    ~TBandConversion() override;
    TBandConversion(const TBandConversion&) = delete;
    TBandConversion& operator=(const TBandConversion&) = delete;

    void Started(uint8_t* bits, qsizetype stride, int width, int height) override;
    void RowsDone(int endRow) override;
    void Failed() override;  // stops the thread at once

    // After the last row: the rows not yet converted are converted (by the
    // thread, if there is one, which then ends), so every row is converted
    // when it returns.
    void Finish();

private:
    void Work();
    void Convert(int firstRow, int endRow) const;
    void Stop(bool abandon);

    const std::shared_ptr<const TColorTransform> Transform;
    uint8_t* Bits = nullptr;
    qsizetype Stride = 0;
    int Width = 0, Height = 0;

    std::mutex Mutex;
    std::condition_variable Wake;
    int Decoded = 0;     // rows the decoder has finished
    int Converted = 0;   // rows converted or being converted by the thread
    bool Done = false;       // no more rows are coming
    bool Abandoned = false;  // and the ones there are need no conversion
    std::thread Thread;
};
