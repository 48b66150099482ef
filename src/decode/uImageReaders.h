#pragma once

// The reader family: one reader decodes one file into one slot. The loader
// picks the class by extension (see LoadSlot), constructs it, calls Read once
// and destroys it; destruction marks the slot Loaded whatever happened.
// Readers take everything they need as fields set before Read: they read no
// settings and no globals. Each reads its file's bytes and hands them to
// DecodePicture, which holds the decoding rules of every kind.

#include <QFile>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "decode/DecodeParams.h"
#include "decode/DecodeStatus.h"
#include "decode/PluginExtensions.h"
#include "decode/TBufImage.h"

class TZVImageReader {
public:
    // Opens the file read-only. Linux has no share-deny modes, so other
    // programs may keep writing the file while we read it. A file that cannot
    // be opened leaves Stream empty and marks the slot Loaded at once.
    TZVImageReader(TBufImage* slot, const QString& fileName);
    virtual ~TZVImageReader();
    TZVImageReader(const TZVImageReader&) = delete;
    TZVImageReader& operator=(const TZVImageReader&) = delete;

    // Decodes into Slot->Bitmap. The base version only closes the stream;
    // every subclass calls it after its own work. Never throws.
    virtual void Read();

    // Colour management, for every kind (see TDecodeParams).
    bool ManageColor = false;
    QByteArray MonitorProfile;

protected:
    // Reads the open file as kind through DecodePicture into the slot: its
    // picture, status and header size. The colour fields above join params.
    void ReadAs(TPictureKind kind, const TDecodeParams& params);

    std::unique_ptr<QFile> Stream;  // null when opening failed or after Read
    QString FileName;
    TBufImage* Slot;
};

class TZVJpeg : public TZVImageReader {
public:
    using TZVImageReader::TZVImageReader;
    void Read() override;
    bool AutoRotate = false;
    QSize ScreenSize{1920, 1080};  // the primary screen, for the decode scale
};

class TZVBmp : public TZVImageReader {
public:
    using TZVImageReader::TZVImageReader;
    void Read() override;
};

class TZVGif : public TZVImageReader {
public:
    using TZVImageReader::TZVImageReader;
    void Read() override;
};

class TZVIco : public TZVImageReader {
public:
    using TZVImageReader::TZVImageReader;
    void Read() override;
    uint32_t BackColor = 0;  // 0x00BBGGRR, the view's background
};

class TSPIs;

// Plug-in formats: the enabled image-input plug-ins are asked in collection
// order (no file name is passed); transparent pixels show BackColor.
class TZVSusie : public TZVImageReader {
public:
    using TZVImageReader::TZVImageReader;
    void Read() override;
    bool AutoRotate = false;
    uint32_t BackColor = 0;          // 0x00BBGGRR
    const TSPIs* Plugins = nullptr;  // null: nothing is decoded
};

// Classifies the path, runs the matching reader on the slot and frees it.
// A name that matches no reader leaves the slot untouched.
void LoadSlot(TBufImage* slot, const QString& path, const TDecodeParams& params);
