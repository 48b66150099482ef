#include "decode/FileBytes.h"
#include "decode/SPIBmp.h"
#include "decode/ZVRotateImage.h"
#include "decode/uImageReaders.h"

void TZVSusie::Read()
{
    if (Stream && Slot && Plugins) {
        try {
            const QByteArray bytes = ReadFileBytes(*Stream, SusieReadLimit);
            // No file name: the plug-ins are asked in collection order and
            // each judges the data by its header.
            Slot->Bitmap = TSPIBitmap::Load(bytes, QString(), Plugins, BackColor);
        } catch (...) {
            Slot->Bitmap = QImage();  // out of memory: the slot stays empty
        }
    }
    TZVImageReader::Read();
    // Only a JPEG's EXIF orientation turns the picture here (a JPEG that a
    // plug-in reads). A TIFF's orientation is part of its raster, which the
    // TIFF plug-in delivers upright; it is not turned a second time.
    if (AutoRotate && Slot && !Slot->Bitmap.isNull())
        TZVRotateImage(Slot).AutoRotate(FileName);
}
