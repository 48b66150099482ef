/*
 * Holds the reading path shared by every reader. The constructor opens the file, ReadAs checks its
 * signature, reads its bytes within the kind's limit, and stores the result of DecodePicture in
 * the slot. The base Read drops the stream, and the destructor marks the slot Loaded.
 */
#include "decode/DecodeLog.h"
#include "decode/DecodePicture.h"
#include "decode/FileBytes.h"
#include "decode/uImageReaders.h"

#include <exception>

TZVImageReader::TZVImageReader(TBufImage* slot, const QString& fileName)
    : FileName(fileName), Slot(slot)
{
    Stream = OpenPlainFile(fileName);
    // With no slot, a failed open is silent; with one, the failure is recorded at once.
    if (!Stream && Slot) {
        qCWarning(lcDecode) << "cannot open" << fileName;
        Slot->Status = TDecodeStatus::CannotRead;
        Slot->Loaded = true;
    }
}

TZVImageReader::~TZVImageReader()
{
    if (Slot)
        Slot->Loaded = true;
}

void TZVImageReader::Read()
{
    // Once the stream is null, a later ReadAs returns without touching the slot.
    Stream.reset();
}

void TZVImageReader::ReadAs(TPictureKind kind, const TDecodeParams& kindParams)
{
    if (!Stream || !Slot)
        return;
    TDecodeParams params = kindParams;
    // The reader's colour fields override any the subclass set in params.
    params.ManageColor = ManageColor;
    params.MonitorProfile = MonitorProfile;
    TDecodeResult result;
    try {
        // Only a file that starts like its kind is copied into memory: a
        // large file of another kind misnamed .jpg is not read.
        const QByteArray head = Stream->peek(SignatureBytes);
        if (LooksLike(kind, head))
            result = DecodePicture(ReadFileBytes(*Stream, ReadLimit(kind)), kind, params);
        else
            result.Status = TDecodeStatus::NotThisFormat;
    } catch (const std::exception& e) {
        qCWarning(lcDecode) << "no memory to read" << FileName << e.what();
        // Any std::exception from peeking, reading or decoding is recorded as TooLarge.
        result.Status = TDecodeStatus::TooLarge;
    }
    if (result.Status != TDecodeStatus::Ok)
        qCWarning(lcDecode) << "cannot show" << FileName << ":" << StatusName(result.Status);
    // Stored on failure too, so the slot carries the status for its message.
    StoreResult(std::move(result), *Slot);
}
