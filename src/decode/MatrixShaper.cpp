/*
 * Builds and runs an 8-bit RGB-to-RGB conversion between two matrix/shaper ICC profiles in integer
 * arithmetic. Make first refuses profiles with lookup tables. FillMatrix then folds the source's
 * colorants and the monitor's inverse into one fixed-point matrix, FillTables samples the curves,
 * and FitsIn32Bits refuses numbers whose sums could overflow. Convert sends each pixel through the
 * input tables, the matrix, a rounding and clamp, and the output tables. IsNearIdentity runs that
 * same Convert over a grid of colours to find a conversion that changes nothing.
 */
#include "decode/MatrixShaper.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using TMat3 = double[3][3];

// The steps of littleCMS's 8-bit matrix/shaper optimisation (cmsopt.c),
// so that this path rounds where it rounds.
int32_t ToFixed14(double x)
{
    // Rounds half up into 1.14 fixed point: 1.0 gives 16384, 0.5 gives 8192 and -0.25 gives -4096.
    return int32_t(std::floor(x * 16384.0 + 0.5));
}

// Scales a 16-bit value to 8 bits with rounding: 65535 gives 255, 257 gives 1 and 0 gives 0. The
// sum stays below 2^32 for any 16-bit input.
uint8_t From16To8(uint32_t w)
{
    return uint8_t(((w * 65281u + 8388608u) >> 24) & 0xFFu);
}

// Rounds to the nearest value and saturates: negatives give 0, and anything from 65534.5 up gives
// 65535.
uint16_t SaturateWord(double d)
{
    d += 0.5;
    if (d <= 0)
        return 0;
    if (d >= 65535.0)
        return 0xFFFF;
    return uint16_t(std::floor(d));
}

// A profile whose conversion littleCMS builds from its colorants and tone
// curves alone: any lookup table for an intent would be taken instead.
bool IsPlainMatrixShaper(cmsHPROFILE profile)
{
    const cmsProfileClassSignature kind = cmsGetDeviceClass(profile);
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile)
        || kind == cmsSigLinkClass || kind == cmsSigAbstractClass || kind == cmsSigNamedColorClass)
        return false;
    // littleCMS builds its transform from any of these tables, for any intent, instead of from the
    // colorants and curves, so a profile that has one is refused.
    constexpr cmsTagSignature Tables[] = {
        cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag,
        cmsSigDToB0Tag, cmsSigDToB1Tag, cmsSigDToB2Tag, cmsSigDToB3Tag, cmsSigBToD0Tag, cmsSigBToD1Tag,
        cmsSigBToD2Tag, cmsSigBToD3Tag,
    };
    for (const cmsTagSignature tag : Tables)
        if (cmsIsTag(profile, tag))
            return false;
    return true;
}

// Device RGB to PCS XYZ: the colorants are its columns.
bool ColorantMatrix(cmsHPROFILE profile, TMat3& matrix)
{
    // Each colorant's X, Y and Z fill one column, so the matrix times a device RGB column vector
    // gives that colour's XYZ.
    const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    for (int column = 0; column < 3; ++column) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[column]));
        if (!xyz)
            return false;
        matrix[0][column] = xyz->X;
        matrix[1][column] = xyz->Y;
        matrix[2][column] = xyz->Z;
    }
    return true;
}

const cmsToneCurve* Curve(cmsHPROFILE profile, int channel)
{
    const cmsTagSignature tags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    return static_cast<const cmsToneCurve*>(cmsReadTag(profile, tags[channel]));
}

bool Invert(const TMat3& m, TMat3& inverse)
{
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    // Cofactor expansion along the first row. A non-finite or near-zero determinant means the
    // monitor's colorants give no usable inverse.
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (!std::isfinite(det) || std::abs(det) < 1e-9)
        return false;
    const double cofactors[3][3] = {{e * i - f * h, c * h - b * i, b * f - c * e},
                                    {f * g - d * i, a * i - c * g, c * d - a * f},
                                    {d * h - e * g, b * g - a * h, a * e - b * d}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            inverse[r][k] = cofactors[r][k] / det;
    return true;
}

} // namespace

std::unique_ptr<TMatrixShaper> TMatrixShaper::Make(void* source, void* monitor)
{
    if (!source || !monitor || !IsPlainMatrixShaper(source) || !IsPlainMatrixShaper(monitor))
        return {};
    std::unique_ptr<TMatrixShaper> made(new TMatrixShaper);
    // The order matters: FitsIn32Bits reads the matrix and the input tables that the first two
    // steps fill.
    if (!made->FillMatrix(source, monitor) || !made->FillTables(source, monitor) || !made->FitsIn32Bits())
        return {};
    return made;
}

bool TMatrixShaper::FillMatrix(void* source, void* monitor)
{
    TMat3 toPcs, fromPcs, monitorToPcs;
    if (!ColorantMatrix(source, toPcs) || !ColorantMatrix(monitor, monitorToPcs)
        || !Invert(monitorToPcs, fromPcs))
        return false;
    // Relative colorimetric between two D50 PCS sides: the monitor's inverse
    // matrix after the source's, nothing in between.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            double sum = 0;
            for (int j = 0; j < 3; ++j)
                sum += fromPcs[r][j] * toPcs[j][k];
            // A coefficient larger than 64 in magnitude is refused, so every stored coefficient
            // stays within 64 × 16384 = 1,048,576.
            if (!std::isfinite(sum) || std::abs(sum) > 64)
                return false;
            Matrix[r][k] = ToFixed14(sum);
        }
    return true;
}

bool TMatrixShaper::FillTables(void* source, void* monitor)
{
    for (size_t c = 0; c < 3; ++c) {
        const cmsToneCurve* in = Curve(source, int(c));
        const cmsToneCurve* out = Curve(monitor, int(c));
        if (!in || !out)
            return false;
        for (size_t i = 0; i < 256; ++i) {
            // Samples the source curve at i / 255, so entry 255 holds its value at 1.0. A value of
            // 131072 or more, or NaN, is refused: scaled by 16384 it would not fit 32 bits.
            const double y = cmsEvalToneCurveFloat(in, cmsFloat32Number(double(i) / 255.0));
            if (!(std::abs(y) < 131072.0))
                return false;
            In[c][i] = ToFixed14(y);
        }
        cmsToneCurve* inverse = cmsReverseToneCurve(out);
        if (!inverse)
            return false;
        // The inverse monitor curve is sampled at each of the One + 1 levels a rounded matrix
        // output can take, 0 through 16384 standing for 0.0 through 1.0. Each sample is clamped to
        // [0, 1] and stored through the 16-to-8-bit rounding.
        for (size_t i = 0; i <= size_t(One); ++i) {
            const double value = cmsEvalToneCurveFloat(inverse, cmsFloat32Number(double(i) / 16384.0));
            Out[c][i] = From16To8(SaturateWord(std::clamp(value, 0.0, 1.0) * 65535.0));
        }
        cmsFreeToneCurve(inverse);
    }
    return true;
}

bool TMatrixShaper::FitsIn32Bits() const
{
    int32_t largestIn = 0;
    for (const auto& table : In)
        for (const int32_t value : table)
            largestIn = std::max(largestIn, std::abs(value));
    for (const auto& row : Matrix) {
        const double sum = std::abs(double(row[0])) + std::abs(double(row[1])) + std::abs(double(row[2]));
        // For this row, the largest sum Convert can form plus its rounding term must stay below
        // INT32_MAX. An identity row (16384) with curves peaking at 1.0 (16384) gives 2^28 + 8192,
        // well inside.
        if (sum * double(largestIn) + 0x2000 >= double(std::numeric_limits<int32_t>::max()))
            return false;
    }
    return true;
}

bool TMatrixShaper::IsNearIdentity() const
{
    // A coefficient this far from the identity's moves some colour.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            if (std::abs(Matrix[r][k] - (r == k ? One : 0)) > 64)
                return false;
    // Every third level of each channel, 0 and 255 among them: 636,056
    // colours, a few milliseconds on the first picture of the pair where
    // all 2^24 took seventy. Curves and matrix are smooth, so a colour
    // between those moves as they do.
    constexpr int Step = 3, Levels = 255 / Step + 1;
    std::vector<uint8_t> pixels(size_t(4) * Levels * Levels);
    // Red takes the levels 0, 3, ..., 255, which are 86 levels. One slice of 86 × 86 pixels is
    // converted per red level; the fourth byte stays zero.
    for (int red = 0; red < 256; red += Step) {
        uint8_t* pixel = pixels.data();
        for (int green = 0; green < 256; green += Step)
            for (int blue = 0; blue < 256; blue += Step, pixel += 4) {
                pixel[0] = uint8_t(blue);
                pixel[1] = uint8_t(green);
                pixel[2] = uint8_t(red);
            }
        // Uses the same path real pictures take; each channel must then come back within one level
        // of its input.
        ConvertBgra(pixels.data(), Levels * Levels);
        pixel = pixels.data();
        for (int green = 0; green < 256; green += Step)
            for (int blue = 0; blue < 256; blue += Step, pixel += 4)
                if (std::abs(pixel[0] - blue) > 1 || std::abs(pixel[1] - green) > 1
                    || std::abs(pixel[2] - red) > 1)
                    return false;
    }
    return true;
}

template <int R, int G, int B>
void TMatrixShaper::Convert(uint8_t* pixels, int width) const
{
    // Held in locals: a store through the byte pointer could alias the
    // members, which would have every pixel load them again.
    const int32_t* inR = In[0].data();
    const int32_t* inG = In[1].data();
    const int32_t* inB = In[2].data();
    const uint8_t* outR = Out[0].data();
    const uint8_t* outG = Out[1].data();
    const uint8_t* outB = Out[2].data();
    const int32_t m00 = Matrix[0][0], m01 = Matrix[0][1], m02 = Matrix[0][2];
    const int32_t m10 = Matrix[1][0], m11 = Matrix[1][1], m12 = Matrix[1][2];
    const int32_t m20 = Matrix[2][0], m21 = Matrix[2][1], m22 = Matrix[2][2];
    // A product of two 1.14 numbers is 2.28 fixed point. Adding 0x2000 and shifting by 14 rounds
    // it back to 1.14, and the clamp keeps the index inside Out. For example, 1.0 × 1.0 = 2^28
    // gives (2^28 + 8192) >> 14 = 16384 = One.
    const auto level = [](int32_t sum) {
        const int32_t v = (sum + 0x2000) >> 14;
        return size_t(v < 0 ? 0 : v > One ? One : v);
    };
    for (int x = 0; x < width; ++x, pixels += 4) {
        // The template parameters are the byte offsets of red, green and blue in each four-byte
        // pixel; the remaining byte is never read or written.
        const int32_t r = inR[pixels[R]], g = inG[pixels[G]], b = inB[pixels[B]];
        const size_t red = level(m00 * r + m01 * g + m02 * b);
        const size_t green = level(m10 * r + m11 * g + m12 * b);
        const size_t blue = level(m20 * r + m21 * g + m22 * b);
        pixels[R] = outR[red];
        pixels[G] = outG[green];
        pixels[B] = outB[blue];
    }
}

void TMatrixShaper::ConvertBgra(uint8_t* pixels, int width) const
{
    // In B,G,R,A order red is byte 2, green byte 1 and blue byte 0.
    Convert<2, 1, 0>(pixels, width);
}

void TMatrixShaper::ConvertArgb(uint8_t* pixels, int width) const
{
    Convert<1, 2, 3>(pixels, width);
}
