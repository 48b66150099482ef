/*
 * Converts a decoded page's pixels in place from one ICC profile to another with littleCMS, an
 * empty profile standing for the built-in sRGB one. Both profiles and the transform are held in
 * unique_ptrs with littleCMS's close and delete functions, so each early return frees them.
 */
#include "PageColours.h"

#include <lcms2.h>

#include <memory>

namespace PageColours {
namespace {

using TProfile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

TProfile OpenProfile(const ProfileKit::TIcc& icc)
{
    return TProfile(icc.empty() ? cmsCreate_sRGBProfile()
                                : cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size())),
                    cmsCloseProfile);
}

} // namespace

void Convert(const ProfileKit::TIcc& from, const ProfileKit::TIcc& to, PluginKit::TOutput& out)
{
    // Equal bytes, two empty profiles included, need no transform.
    if (from == to || out.Width == 0)
        return;
    const TProfile source = OpenProfile(from), target = OpenProfile(to);
    if (!source || !target)
        return;
    const std::unique_ptr<void, decltype(&cmsDeleteTransform)> transform(
        cmsCreateTransform(source.get(), TYPE_BGRA_8, target.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA),
        cmsDeleteTransform);
    if (!transform)
        return;
    // Each row is transformed onto itself, Width pixels at a time.
    for (int64_t y = 0; y < out.Height; ++y)
        cmsDoTransform(transform.get(), out.Row(y), out.Row(y), cmsUInt32Number(out.Width));
}

} // namespace PageColours
