#include "decode/DecodePicture.h"
#include "decode/uImageReaders.h"

void TZVSusie::Read()
{
    if (!Plugins) {
        // No plug-ins, nobody to read the bytes: they are not read at all.
        if (Stream && Slot)
            Slot->Status = TDecodeStatus::NotThisFormat;
        TZVImageReader::Read();
        return;
    }
    TDecodeParams params;
    params.AutoRotate = AutoRotate;
    params.BackColor = BackColor;
    params.Plugins = Plugins;
    ReadAs(TPictureKind::Plugin, params);
    TZVImageReader::Read();
}
