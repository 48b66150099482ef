/*
 * Opens ICC bytes with littleCMS to read their description or check that they describe RGB
 * colours. Each call opens the profile anew, and the unique_ptr closes it on every return.
 */
#include "decode/ColorProfile.h"

#include <lcms2.h>

#include <memory>

namespace {

struct TProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using TProfile = std::unique_ptr<void, TProfileCloser>;

TProfile OpenProfile(const QByteArray& icc)
{
    if (icc.isEmpty())
        return {};
    return TProfile(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
}

} // namespace

QString ProfileDescription(const QByteArray& icc)
{
    const TProfile profile = OpenProfile(icc);
    if (!profile)
        return {};
    // sizeof gives the buffer in bytes, the unit this littleCMS call takes.
    wchar_t text[256] = {};
    const cmsUInt32Number bytes =
        cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", text, sizeof text);
    if (bytes == 0)
        return {};
    // Terminates the text even when the description filled the buffer.
    text[255] = 0;
    return QString::fromWCharArray(text).trimmed();
}

bool IsUsableRgbProfile(const QByteArray& icc)
{
    const TProfile profile = OpenProfile(icc);
    return profile && cmsGetColorSpace(profile.get()) == cmsSigRgbData;
}
