#pragma once

// The plug-in host: finds *.spi shared objects in a folder, loads each with
// dlopen, asks it what it is and which file types it reads, and keeps the
// loaded plug-ins for the life of the program.
//
// Every call into a plug-in takes that plug-in's own lock, so the loader
// thread's decode and a dialog on the main thread never run inside one
// plug-in at once; a decode holds the lock across its whole attempt.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "SusiePlugin.h"

// The shared object cannot be loaded.
class ESPIFOpenErrorSPI : public std::runtime_error {
public:
    explicit ESPIFOpenErrorSPI(const QString& fileName);
};
// A required export is missing, or a call names an export the plug-in lacks.
class ESPIInvalidAPI : public std::runtime_error {
public:
    ESPIInvalidAPI(const char* exportName, const QString& fileName);
};
// A second collection is made while one exists.
class ESPIDupCreateSPIs : public std::runtime_error {
public:
    ESPIDupCreateSPIs();
};
// Reserved; the factory treats it as a load failure.
class ESPIInvalidSPI : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One loaded plug-in of unknown kind (any API version but the ones below).
class TSPI {
public:
    explicit TSPI(const QString& fileName);
    virtual ~TSPI();
    TSPI(const TSPI&) = delete;
    TSPI& operator=(const TSPI&) = delete;

    // The file types read from GetPluginInfo: real plug-ins name a few, each
    // text in up to 255 bytes.
    static constexpr qsizetype MaxFormats = 128;

    const QString& FileName() const { return FFileName; }
    const QString& APIVersion() const { return FAPIVersion; }
    const QString& PluginInfo() const { return FPluginInfo; }
    const QStringList& ExtensionFilters() const { return FExtensionFilters; }
    const QStringList& FormatNames() const { return FFormatNames; }
    bool Enabled = false;

    int GetPluginInfo(int infoNo, char* buffer, int length);
    int ConfigurationDlg(void* parent, int function);

    // Held across a sequence of calls that must not interleave with another
    // thread's (a decode attempt). Every single call takes it too.
    std::recursive_mutex& CallLock() { return FLock; }

protected:
    // Kinds construct their base with this tag and run Create themselves, so
    // that ValidateAPI and DefaultEnabled are the most derived class's.
    struct TDeferCreate {};
    TSPI(const QString& fileName, TDeferCreate);
    // Loads the object, looks up the exports, validates them and reads the
    // texts. Throws ESPIFOpenErrorSPI or ESPIInvalidAPI.
    void Create();
    virtual void ValidateAPI();
    virtual bool DefaultEnabled() const { return false; }
    void Require(const void* entry, const char* name) const;

    void* FHandle = nullptr;
    QString FFileName;
    QString FAPIVersion;
    QString FPluginInfo;
    QStringList FExtensionFilters;
    QStringList FFormatNames;
    SPI_GetPluginInfo FGetPluginInfo = nullptr;
    SPI_ConfigurationDlg FConfigurationDlg = nullptr;
    SPI_IsSupported FIsSupported = nullptr;
    SPI_GetPictureInfo FGetPictureInfo = nullptr;
    SPI_GetPicture FGetPicture = nullptr;
    SPI_GetPicture FGetPreview = nullptr;
    SPI_GetPictureProfile FGetPictureProfile = nullptr;
    SPI_GetPictureOrientation FGetPictureOrientation = nullptr;
    SPI_GetPicturePreview FGetPicturePreview = nullptr;
    SPI_OpenFrames FOpenFrames = nullptr;
    SPI_GetFrame FGetFrame = nullptr;
    SPI_CloseFrames FCloseFrames = nullptr;
    SPI_GetArchiveInfo FGetArchiveInfo = nullptr;
    SPI_GetFileInfo FGetFileInfo = nullptr;
    SPI_GetFile FGetFile = nullptr;

private:
    std::recursive_mutex FLock;
};

class TLoaderSPI : public TSPI {
public:
    int IsSupported(const char* fileName, const void* header);

protected:
    TLoaderSPI(const QString& fileName, TDeferCreate tag) : TSPI(fileName, tag) {}
    void ValidateAPI() override;
};

// Image input, API version "00IN".
class TInSPI : public TLoaderSPI {
public:
    explicit TInSPI(const QString& fileName);
    int GetPictureInfo(const char* data, intptr_t length, unsigned flag, PictureInfo* info);
    int GetPicture(const char* data, intptr_t length, unsigned flag, HLOCAL* info, HLOCAL* bits,
                   SPI_PROGRESS progress, intptr_t userValue);
    int GetPreview(const char* data, intptr_t length, unsigned flag, HLOCAL* info, HLOCAL* bits,
                   SPI_PROGRESS progress, intptr_t userValue);
    bool HasPreview() const { return FGetPreview != nullptr; }
    // The optional profile export of our own plug-ins; others deliver sRGB.
    int GetPictureProfile(const char* data, intptr_t length, unsigned flag, HLOCAL* profile);
    bool HasPictureProfile() const { return FGetPictureProfile != nullptr; }
    // The optional orientation export of our own plug-ins.
    int GetPictureOrientation(const char* data, intptr_t length, unsigned flag, int32_t* orientation,
                              int32_t* applied);
    bool HasPictureOrientation() const { return FGetPictureOrientation != nullptr; }
    // The optional quick preview of our own plug-ins (a thumbnail item, a
    // scaled decode), asked before the full decode of a slow picture. It runs
    // without the plug-in's lock: the export is defined to run beside a
    // decode in progress (the start file's, say), which it must not wait for.
    int GetPicturePreview(const char* data, intptr_t length, unsigned flag, int32_t minLongSide, HLOCAL* info,
                          HLOCAL* bits, int32_t* fullWidth, int32_t* fullHeight);
    bool HasPicturePreview() const { return FGetPicturePreview != nullptr; }
    // The profile and orientation exports of such a plug-in run beside a
    // decode too (SusiePlugin.h): the lock is taken only for the others.
    std::unique_lock<std::recursive_mutex> LockUnlessAlongside();
    // The optional frame exports of our own plug-ins (animations, pages);
    // only a plug-in with all three has frames.
    int OpenFrames(const char* data, intptr_t length, unsigned flag, void** frames, SPI_FrameSetInfo* info);
    int GetFrame(void* frames, int32_t index, HLOCAL* info, HLOCAL* bits, int32_t* delayMs);
    int CloseFrames(void* frames);
    bool HasFrames() const { return FOpenFrames && FGetFrame && FCloseFrames; }

protected:
    void ValidateAPI() override;
    bool DefaultEnabled() const override { return true; }
};

// Archive, API version "00AM": recognised and listed; never called.
class TAmSPI : public TLoaderSPI {
public:
    explicit TAmSPI(const QString& fileName);

protected:
    void ValidateAPI() override;
    bool DefaultEnabled() const override { return true; }
};

// API version "00XN": recognised and listed; nothing is done with it.
class TXnSPI : public TSPI {
public:
    explicit TXnSPI(const QString& fileName);
};

// A new plug-in object of the kind its API version names, or null when the
// file is no usable plug-in. Exceptions other than the load and API failures
// (a fault inside the plug-in's own GetPluginInfo) pass on.
std::unique_ptr<TSPI> CreateSPI(const QString& fileName);

// The extension part of one filter entry: the text after the entry's first
// ".", the whole entry when it holds none ("*.pic" gives "pic").
QString FilterExtension(const QString& entry);

class TSPIs {
public:
    // The folders a bare mask is searched in, in this order: the installed
    // plug-in folder stands in for the Susie folder, then the program's own.
    enum TSPISearchOption { spsSusieDir = 1, spsAppDir = 2, spsCurrentDir = 4 };

    TSPIs();
    ~TSPIs();
    TSPIs(const TSPIs&) = delete;
    TSPIs& operator=(const TSPIs&) = delete;

    // The collection of the process, or null.
    static TSPIs* Instance();

    int SearchOptions = spsSusieDir | spsAppDir;
    bool MacBinary = true;
    bool GraphicPreview = false;
    QString SusieDir;  // the installed plug-in folder
    QString AppDir;    // the program's folder

    // After a plug-in is loaded; accept = false frees it instead of adding it.
    std::function<void(TSPIs&, TSPI&, bool& accept)> OnSearch;
    // Before a found file is loaded; accept = false skips it.
    std::function<void(TSPIs&, const QString& path, bool& accept)> OnSearching;
    // Once per extension of an image-input plug-in that is added.
    std::function<void(TSPIs&, TInSPI&, const QString& extension, const QString& description)>
        OnPictureRegister;

    int Count() const { return int(FItems.size()); }
    TSPI* Items(int index) const { return FItems.at(size_t(index)).get(); }
    void Add(std::unique_ptr<TSPI> spi) { Insert(Count(), std::move(spi)); }
    void Insert(int index, std::unique_ptr<TSPI> spi);
    void Delete(int index);
    void Clear();
    int IndexOf(const QString& fileName) const;

    // Loads the plug-ins that match the path's name part ("*.spi"): in the
    // path's folder when it has one, else in the default folders.
    void Search(const QString& path);

    // The enabled image-input plug-ins to try on a file: those whose filters
    // name the file's extension first (the last found first of all), then
    // the rest in collection order. An empty name gives collection order.
    std::vector<TInSPI*> GetSPIs(const QString& fileName) const;

private:
    void SearchFolder(const QString& folder, const QString& mask);
    std::vector<std::unique_ptr<TSPI>> FItems;
};
