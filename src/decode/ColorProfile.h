#pragma once

// ICC profiles as the bytes a file or the display carried. An empty array
// stands for sRGB; so does a profile that cannot be read, so a broken profile
// never keeps a picture from showing.

#include <QByteArray>
#include <QString>

// The profile's own description ("Adobe RGB (1998)"); empty when the bytes
// are empty, cannot be read or carry no description.
QString ProfileDescription(const QByteArray& icc);

// Whether littleCMS reads the bytes as a profile of RGB colours that pictures
// can be converted from and to.
bool IsUsableRgbProfile(const QByteArray& icc);
