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
    return int32_t(std::floor(x * 16384.0 + 0.5));
}

uint8_t From16To8(uint32_t w)
{
    return uint8_t(((w * 65281u + 8388608u) >> 24) & 0xFFu);
}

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
    TMat3 toPcs, fromPcs, monitorToPcs;
    if (!ColorantMatrix(source, toPcs) || !ColorantMatrix(monitor, monitorToPcs)
        || !Invert(monitorToPcs, fromPcs))
        return {};
    std::unique_ptr<TMatrixShaper> made(new TMatrixShaper);
    // Relative colorimetric between two D50 PCS sides: the monitor's inverse
    // matrix after the source's, nothing in between.
    double rowSum[3] = {};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            double sum = 0;
            for (int j = 0; j < 3; ++j)
                sum += fromPcs[r][j] * toPcs[j][k];
            if (!std::isfinite(sum) || std::abs(sum) > 64)
                return {};
            made->Matrix[r][k] = ToFixed14(sum);
            rowSum[r] += std::abs(double(made->Matrix[r][k]));
        }
    int32_t largestIn = 0;
    for (int c = 0; c < 3; ++c) {
        const cmsToneCurve* in = Curve(source, c);
        const cmsToneCurve* out = Curve(monitor, c);
        if (!in || !out)
            return {};
        for (int i = 0; i < 256; ++i) {
            const double y = cmsEvalToneCurveFloat(in, cmsFloat32Number(i / 255.0));
            if (!(std::abs(y) < 131072.0))
                return {};
            made->In[size_t(c)][size_t(i)] = ToFixed14(y);
            largestIn = std::max(largestIn, std::abs(made->In[size_t(c)][size_t(i)]));
        }
        cmsToneCurve* inverse = cmsReverseToneCurve(out);
        if (!inverse)
            return {};
        for (int i = 0; i <= One; ++i) {
            double value = cmsEvalToneCurveFloat(inverse, cmsFloat32Number(i / 16384.0));
            value = std::clamp(value, 0.0, 1.0);
            made->Out[size_t(c)][size_t(i)] = From16To8(SaturateWord(value * 65535.0));
        }
        cmsFreeToneCurve(inverse);
    }
    // The sums of products stay within 32 bits.
    for (const double sum : rowSum)
        if (sum * double(largestIn) + 0x2000 >= double(std::numeric_limits<int32_t>::max()))
            return {};
    return made;
}

bool TMatrixShaper::IsNearIdentity() const
{
    // A coefficient this far from the identity's moves some colour.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            if (std::abs(Matrix[r][k] - (r == k ? One : 0)) > 64)
                return false;
    std::vector<uint8_t> pixels(size_t(4) << 16);
    for (uint32_t red = 0; red < 256; ++red) {
        for (uint32_t i = 0; i < (1u << 16); ++i) {
            pixels[4 * i] = uint8_t(i);
            pixels[4 * i + 1] = uint8_t(i >> 8);
            pixels[4 * i + 2] = uint8_t(red);
        }
        ConvertBgra(pixels.data(), 1 << 16);
        for (uint32_t i = 0; i < (1u << 16); ++i)
            if (std::abs(pixels[4 * i] - int(i & 0xFF)) > 1 || std::abs(pixels[4 * i + 1] - int(i >> 8)) > 1
                || std::abs(pixels[4 * i + 2] - int(red)) > 1)
                return false;
    }
    return true;
}

template <int R, int G, int B>
void TMatrixShaper::Convert(uint8_t* pixels, int width) const
{
    const int32_t* inR = In[0].data();
    const int32_t* inG = In[1].data();
    const int32_t* inB = In[2].data();
    for (int x = 0; x < width; ++x, pixels += 4) {
        const int32_t r = inR[pixels[R]], g = inG[pixels[G]], b = inB[pixels[B]];
        int32_t out[3];
        for (int c = 0; c < 3; ++c) {
            const int32_t v = (Matrix[c][0] * r + Matrix[c][1] * g + Matrix[c][2] * b + 0x2000) >> 14;
            out[c] = v < 0 ? 0 : v > One ? One : v;
        }
        pixels[R] = Out[0][size_t(out[0])];
        pixels[G] = Out[1][size_t(out[1])];
        pixels[B] = Out[2][size_t(out[2])];
    }
}

void TMatrixShaper::ConvertBgra(uint8_t* pixels, int width) const
{
    Convert<2, 1, 0>(pixels, width);
}

void TMatrixShaper::ConvertArgb(uint8_t* pixels, int width) const
{
    Convert<1, 2, 3>(pixels, width);
}
