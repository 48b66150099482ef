/*
 * Decodes a BMP file into the slot, then closes the stream.
 */
#include "decode/DecodePicture.h"
#include "decode/uImageReaders.h"

void TZVBmp::Read()
{
    ReadAs(TPictureKind::Bmp, TDecodeParams());
    TZVImageReader::Read();
}
