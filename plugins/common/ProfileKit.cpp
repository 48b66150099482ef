/*
 * Builds the colour profiles handed over for RGB pixels: a stored profile is checked and kept if
 * RGB, rebuilt from its tone curve if gray, and otherwise dropped. FromPrimaries makes a
 * matrix/curve profile from chromaticities and a named curve. Both built paths serialise through
 * Save, which pins the header date, and HandOver copies the bytes into a LocalAlloc block. The
 * littleCMS profiles and curves are held by unique_ptr deleters, so each is freed on every return.
 */
#include "ProfileKit.h"

#include <lcms2.h>

#include <cstring>
#include <memory>

namespace ProfileKit {

namespace {

struct TCloseProfile {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using TProfile = std::unique_ptr<void, TCloseProfile>;

struct TFreeCurve {
    void operator()(cmsToneCurve* c) const { cmsFreeToneCurve(c); }
};
using TCurvePtr = std::unique_ptr<cmsToneCurve, TFreeCurve>;

TIcc Save(cmsHPROFILE profile)
{
    // Two passes: a null buffer asks only for the size, the second call writes the bytes.
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size) || size == 0)
        return {};
    TIcc icc(size);
    if (!cmsSaveProfileToMem(profile, icc.data(), &size))
        return {};
    // Trims to the byte count the second call reports.
    icc.resize(size);
    // littleCMS stamps the time of saving into the header; a fixed date
    // makes the same colours give the same bytes on every call.
    static const uint8_t Date[12] = {0x07, 0xE8, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};  // 2024-01-01 00:00:00
    // The ICC header keeps its creation date in bytes 24 to 35; the size check keeps the copy
    // inside the buffer.
    if (icc.size() >= 36)
        std::memcpy(icc.data() + 24, Date, sizeof Date);
    return icc;
}

void Describe(cmsHPROFILE profile, const cmsMLU* description)
{
    // A null description writes no tag.
    if (description)
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
}

// The sRGB primaries: a gray picture's R = G = B lands on the white point
// whatever they are, so any set keeps its gray.
const cmsCIExyYTRIPLE SrgbPrimaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};

TIcc GrayAsRgb(cmsHPROFILE gray)
{
    auto* trc = static_cast<cmsToneCurve*>(cmsReadTag(gray, cmsSigGrayTRCTag));
    // A curve read here belongs to the gray profile, which stays open until the RGB profile is
    // saved.
    if (!trc)
        return {};  // a gray profile made of tables: none
    cmsCIExyY white;
    // 6504 K gives D65, which is kept when the gray profile has no media white point.
    cmsWhitePointFromTemp(&white, 6504);
    if (const auto* media = static_cast<const cmsCIEXYZ*>(cmsReadTag(gray, cmsSigMediaWhitePointTag)))
        cmsXYZ2xyY(&white, media);
    cmsToneCurve* curves[3] = {trc, trc, trc};
    const TProfile rgb(cmsCreateRGBProfile(&white, &SrgbPrimaries, curves));
    if (!rgb)
        return {};
    Describe(rgb.get(), static_cast<const cmsMLU*>(cmsReadTag(gray, cmsSigProfileDescriptionTag)));
    return Save(rgb.get());
}

TCurvePtr Curve(TCurve kind)
{
    switch (kind) {
    case TCurve::Srgb: {
        // IEC 61966-2-1: ((x + 0.055) / 1.055)^2.4 above 0.04045, x / 12.92 below.
        const cmsFloat64Number p[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
        return TCurvePtr(cmsBuildParametricToneCurve(nullptr, 4, p));
    }
    case TCurve::Linear: return TCurvePtr(cmsBuildGamma(nullptr, 1.0));
    case TCurve::Gamma22: return TCurvePtr(cmsBuildGamma(nullptr, 2.2));
    case TCurve::Gamma28: return TCurvePtr(cmsBuildGamma(nullptr, 2.8));
    }
    return nullptr;
}

} // namespace

TIcc ForRgbPixels(const TIcc& icc)
{
    // The size bound is checked before littleCMS parses anything.
    if (icc.empty() || icc.size() > SPI_MAX_PROFILE_BYTES)
        return {};
    const TProfile profile(cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size())));
    if (!profile)
        return {};
    switch (cmsGetColorSpace(profile.get())) {
    case cmsSigRgbData: return icc;
    case cmsSigGrayData: return GrayAsRgb(profile.get());
    default: return {};
    }
}

TIcc FromPrimaries(const float xy[8], TCurve curve, const char* description)
{
    const cmsCIExyY white{xy[6], xy[7], 1.0};
    const cmsCIExyYTRIPLE primaries{{xy[0], xy[1], 1.0}, {xy[2], xy[3], 1.0}, {xy[4], xy[5], 1.0}};
    const TCurvePtr trc = Curve(curve);
    // xy[7] is the white point's y; zero or less is refused before any profile is built.
    if (!trc || xy[7] <= 0)
        return {};
    cmsToneCurve* curves[3] = {trc.get(), trc.get(), trc.get()};
    const TProfile rgb(cmsCreateRGBProfile(&white, &primaries, curves));
    if (!rgb)
        return {};
    // When allocation fails, the profile goes out without a description.
    if (cmsMLU* text = cmsMLUalloc(nullptr, 1)) {
        cmsMLUsetASCII(text, "en", "US", description);
        Describe(rgb.get(), text);
        cmsMLUfree(text);
    }
    return Save(rgb.get());
}

int HandOver(const TIcc& icc, HLOCAL* block)
{
    *block = nullptr;
    if (icc.empty() || icc.size() > SPI_MAX_PROFILE_BYTES)
        return SPI_NOT_SUPPORT;
    HLOCAL handle = LocalAlloc(LMEM_MOVEABLE, icc.size());
    if (!handle)
        return SPI_NO_MEMORY;
    // The moveable block is locked only for the copy; the caller owns the handle afterwards.
    std::memcpy(LocalLock(handle), icc.data(), icc.size());
    LocalUnlock(handle);
    *block = handle;
    return SPI_SUCCESS;
}

} // namespace ProfileKit
