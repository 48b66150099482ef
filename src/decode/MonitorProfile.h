#pragma once

// The monitor profile pictures are converted into: the ICC file the settings
// name (Color/MonitorProfile) when there is one, else the profile the display
// announces. Anything that littleCMS cannot use as an RGB profile stands for
// sRGB (empty), so a broken profile never keeps a picture from showing.

#include <QByteArray>
#include <QString>

// settingsFile: the settings' path (empty: none); displayProfile: the bytes
// the display announced for the window's screen (empty: none).
QByteArray MonitorProfileInUse(const QString& settingsFile, const QByteArray& displayProfile);
