#pragma once

#include <QRgb>
#include <cstdint>

// The settings' colour values (BackColor) are 0x00BBGGRR: red in the low
// byte, as the settings file has always stored them; Qt's are 0xAARRGGBB.
namespace ColorRef {

// The opaque Qt colour of a stored value; the high byte is ignored.
constexpr QRgb ToRgb(uint32_t value)
{
    return qRgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The stored value of a Qt colour; its alpha is dropped.
constexpr uint32_t FromRgb(QRgb rgb)
{
    return uint32_t(qRed(rgb)) | uint32_t(qGreen(rgb)) << 8 | uint32_t(qBlue(rgb)) << 16;
}

} // namespace ColorRef
