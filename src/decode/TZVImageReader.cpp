#include "decode/FileBytes.h"
#include "decode/uImageReaders.h"

TZVImageReader::TZVImageReader(TBufImage* slot, const QString& fileName)
    : FileName(fileName), Slot(slot)
{
    Stream = OpenPlainFile(fileName);
    if (!Stream && Slot)
        Slot->Loaded = true;
}

TZVImageReader::~TZVImageReader()
{
    if (Slot)
        Slot->Loaded = true;
}

void TZVImageReader::Read()
{
    Stream.reset();
}
