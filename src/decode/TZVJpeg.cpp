/*
 * Decodes a JPEG into the slot, passing auto-rotation and the screen size.
 */
#include "decode/DecodePicture.h"
#include "decode/uImageReaders.h"

void TZVJpeg::Read()
{
    TDecodeParams params;
    params.AutoRotate = AutoRotate;
    params.ScreenSize = ScreenSize;
    ReadAs(TPictureKind::Jpeg, params);
    TZVImageReader::Read();
}
