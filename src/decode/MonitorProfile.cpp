/*
 * Chooses the monitor profile's bytes: a profile file named in the settings comes first, otherwise
 * the display's reported profile is used, and an empty result stands for sRGB. A named file that
 * cannot be read or is not an RGB profile gives sRGB with a warning and does not fall back to the
 * display's profile.
 */
#include "decode/MonitorProfile.h"

#include "decode/ColorProfile.h"
#include "decode/DecodeLog.h"
#include "platform/BoundedFileRead.h"
#include "platform/IccProfileAtoms.h"

namespace {

QByteArray ProfileFromFile(const QString& path)
{
    // The read is bounded by the largest profile size accepted, so an oversized file is refused
    // rather than loaded.
    const BoundedFile::TReadResult read = BoundedFile::Read(path, IccProfileAtoms::MaxProfileBytes);
    if (!read.Bytes) {
        qCWarning(lcDecode) << "monitor profile" << path << "cannot be read:" << BoundedFile::RefusalText(read)
                            << "- using sRGB";
        return {};
    }
    if (!IsUsableRgbProfile(*read.Bytes)) {
        qCWarning(lcDecode) << "monitor profile" << path << "is not an RGB ICC profile - using sRGB";
        return {};
    }
    return *read.Bytes;
}

} // namespace

QByteArray MonitorProfileInUse(const QString& settingsFile, const QByteArray& displayProfile)
{
    if (!settingsFile.isEmpty())
        return ProfileFromFile(settingsFile);
    if (displayProfile.isEmpty())
        return {};
    if (!IsUsableRgbProfile(displayProfile)) {
        qCWarning(lcDecode) << "the display's profile (" << displayProfile.size()
                            << "bytes) is not an RGB ICC profile - using sRGB";
        return {};
    }
    return displayProfile;
}
