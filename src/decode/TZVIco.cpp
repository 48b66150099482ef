/*
 * Decodes an Ico-kind file into the slot, passing the view's background colour.
 */
#include "decode/DecodePicture.h"
#include "decode/uImageReaders.h"

void TZVIco::Read()
{
    TDecodeParams params;
    params.BackColor = BackColor;
    ReadAs(TPictureKind::Ico, params);
    TZVImageReader::Read();
}
