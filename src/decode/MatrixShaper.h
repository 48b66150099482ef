#pragma once

// A fast path for the common conversion between two matrix/shaper RGB
// profiles (sRGB, Adobe RGB, Display P3, ProPhoto and most monitors'):
// a table per input channel, one 3 x 3 matrix, a table per output channel,
// in the 1.14 fixed point littleCMS's own 8-bit matrix/shaper optimisation
// uses. The tables are filled from the profiles' curves as littleCMS reads
// them, so the pixels match its transform within one level; unlike its
// per-pixel loop through formatters, the rows run through an inlined loop.
// Profiles with lookup tables stay with littleCMS.

#include <array>
#include <cstdint>
#include <memory>

class TMatrixShaper {
public:
    // From two opened littleCMS profiles (cmsHPROFILE), relative
    // colorimetric without black point compensation; null when either is
    // not a plain matrix/shaper RGB profile or its numbers do not fit.
    static std::unique_ptr<TMatrixShaper> Make(void* source, void* monitor);

    // True when the colours come out within one level of themselves, the
    // rounding of the conversion: two profiles of the same colours, such as
    // an sRGB file's own profile on an sRGB monitor, where converting would
    // only cost time. Checks a dense grid of colours when the matrix is close
    // enough to the identity to make that possible.
    bool IsNearIdentity() const;

    // Converts width pixels of B,G,R,A bytes (Qt's 32-bit pixels on a
    // little-endian machine) in place; the fourth byte stays as it is.
    void ConvertBgra(uint8_t* pixels, int width) const;
    // The same for A,R,G,B bytes (a big-endian machine).
    void ConvertArgb(uint8_t* pixels, int width) const;

private:
    TMatrixShaper() = default;
    bool FillMatrix(void* source, void* monitor);
    bool FillTables(void* source, void* monitor);
    bool FitsIn32Bits() const;  // every sum of products the rows can make
    template <int R, int G, int B>
    void Convert(uint8_t* pixels, int width) const;

    static constexpr int One = 1 << 14;  // 1.0 in 1.14 fixed point
    std::array<std::array<int32_t, 256>, 3> In{};
    int32_t Matrix[3][3]{};
    std::array<std::array<uint8_t, One + 1>, 3> Out{};
};
