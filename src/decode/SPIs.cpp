/*
 * Hosts Susie-style plug-ins that live in shared objects. Each plug-in is opened with dlopen and
 * its exports are looked up by name. The exports its kind needs are then checked, and its version,
 * description and filter/name pairs are read through GetPluginInfo. CreateSPI probes a file with a
 * plain TSPI, then builds the TInSPI, TAmSPI or TXnSPI that the version names. TSPIs, one per
 * process through a file-level pointer, owns the results, fills itself by scanning folders, and
 * orders the image-input plug-ins for a file by extension. Each wrapper call checks its export and
 * takes the plug-in's recursive lock, except where a preview may run beside a decode.
 */
#include "decode/SPIs.h"
#include "decode/DecodeLog.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <dlfcn.h>
#include <link.h>

#include "decode/LocalMemory.h"

namespace {

// The one live collection: set by the TSPIs constructor, cleared by its destructor, and read by
// TSPIs::Instance.
TSPIs* GInstance = nullptr;

std::string Local(const QString& text)
{
    // QString::toStdString gives UTF-8, so the Japanese messages below reach std::runtime_error as
    // UTF-8 bytes.
    return text.toStdString();
}

// Text from a zero-filled buffer, up to the plug-in's count or the first NUL,
// never past the buffer.
QString BufferText(const std::array<char, 256>& buffer, int count)
{
    // The limit keeps the last byte out of reach, so an overlong count cannot run past the buffer.
    // A count of 300 reads at most 255 bytes, and "abc" followed by NULs with a count of 5 gives
    // "abc".
    const size_t limit = std::min<size_t>(size_t(count), buffer.size() - 1);
    const char* end = std::find(buffer.data(), buffer.data() + limit, '\0');
    return QString::fromUtf8(buffer.data(), end - buffer.data());
}

bool EqualsAsciiCase(const QString& a, const QString& b)
{
    // Only A–Z are folded to lower case, and every other code unit must match exactly. So
    // "Foo.SPI" equals "foo.spi", but "É" does not equal "é".
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

ESPIFOpenErrorSPI::ESPIFOpenErrorSPI(const QString& fileName)
    : std::runtime_error(Local(fileName + QStringLiteral(":Susie Pluginがロードできませんでした")))
{
}

ESPIInvalidAPI::ESPIInvalidAPI(const char* exportName, const QString& fileName)
    : std::runtime_error(Local(QString::fromLatin1(exportName) + QStringLiteral("は[") + fileName
                               + QStringLiteral("]では使えないSusie Plugin APIです")))
{
}

ESPIDupCreateSPIs::ESPIDupCreateSPIs()
    : std::runtime_error(Local(QStringLiteral("TSPIs は複数生成できません")))
{
}

// ---- TSPI ------------------------------------------------------------------

TSPI::TSPI(const QString& fileName) : TSPI(fileName, TDeferCreate{})
{
    // Create runs here rather than in the tagged constructor, so a plain TSPI uses the base
    // ValidateAPI and DefaultEnabled. If Create throws, the delegated constructor has already
    // finished, so the destructor still runs and closes any handle.
    Create();
}

TSPI::TSPI(const QString& fileName, TDeferCreate) : FFileName(fileName)
{
}

TSPI::~TSPI()
{
    // FHandle stays null when dlopen failed, so only a loaded object is closed. Function pointers
    // taken from the plug-in must not be used after this.
    if (FHandle)
        dlclose(FHandle);
}

void TSPI::Create()
{
    // RTLD_LOCAL: a plug-in's own libraries stay its own and cannot replace
    // the symbols of another plug-in.
    FHandle = dlopen(QFile::encodeName(FFileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle)
        throw ESPIFOpenErrorSPI(FFileName);
    link_map* map = nullptr;
    // dlinfo's link map names the file the loader opened. When that name is non-empty, FileName
    // becomes it in place of the name asked for.
    if (dlinfo(FHandle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        FFileName = QFile::decodeName(map->l_name);

    // dlsym gives null for a missing export. ValidateAPI alone decides which of these are fatal;
    // the rest stay null so that the Has… queries and Require can tell.
    auto entry = [this](const char* name) { return dlsym(FHandle, name); };
    FGetPluginInfo = reinterpret_cast<SPI_GetPluginInfo>(entry("GetPluginInfo"));
    FConfigurationDlg = reinterpret_cast<SPI_ConfigurationDlg>(entry("ConfigurationDlg"));
    FIsSupported = reinterpret_cast<SPI_IsSupported>(entry("IsSupported"));
    FGetPictureInfo = reinterpret_cast<SPI_GetPictureInfo>(entry("GetPictureInfo"));
    FGetPicture = reinterpret_cast<SPI_GetPicture>(entry("GetPicture"));
    FGetPreview = reinterpret_cast<SPI_GetPicture>(entry("GetPreview"));
    FGetPictureProfile = reinterpret_cast<SPI_GetPictureProfile>(entry("GetPictureProfile"));
    FGetPictureOrientation = reinterpret_cast<SPI_GetPictureOrientation>(entry("GetPictureOrientation"));
    FGetPicturePreview = reinterpret_cast<SPI_GetPicturePreview>(entry("GetPicturePreview"));
    FOpenFrames = reinterpret_cast<SPI_OpenFrames>(entry("OpenFrames"));
    FGetFrame = reinterpret_cast<SPI_GetFrame>(entry("GetFrame"));
    FCloseFrames = reinterpret_cast<SPI_CloseFrames>(entry("CloseFrames"));
    FGetArchiveInfo = reinterpret_cast<SPI_GetArchiveInfo>(entry("GetArchiveInfo"));
    FGetFileInfo = reinterpret_cast<SPI_GetFileInfo>(entry("GetFileInfo"));
    FGetFile = reinterpret_cast<SPI_GetFile>(entry("GetFile"));
    // ValidateAPI throws ESPIInvalidAPI for the kind's required exports before any text is read.
    ValidateAPI();

    std::array<char, 256> buffer{};
    // Info numbers 0 and 1 give the API version and the description. Only 255 of the 256 bytes are
    // offered, so the zero-filled last byte always ends the text; a zero or negative count leaves
    // the field empty.
    if (const int n = GetPluginInfo(0, buffer.data(), 255); n > 0)
        FAPIVersion = BufferText(buffer, n);
    // The buffer is cleared before each call, so a shorter answer is not followed by bytes left
    // from the previous one.
    buffer.fill(0);
    if (const int n = GetPluginInfo(1, buffer.data(), 255); n > 0)
        FPluginInfo = BufferText(buffer, n);
    // A plug-in that answers for every number would be asked without end.
    for (int n = 2; FExtensionFilters.size() < MaxFormats; n += 2) {
        buffer.fill(0);
        // Numbers from 2 come in pairs, filter then format name (2 and 3, 4 and 5, …). The first
        // pair with a failed part ends the list, and a pair is kept only when both parts answer,
        // so the two lists stay the same length.
        const int filterLength = GetPluginInfo(n, buffer.data(), 255);
        if (filterLength <= 0)
            break;
        const QString filter = BufferText(buffer, filterLength);
        buffer.fill(0);
        const int nameLength = GetPluginInfo(n + 1, buffer.data(), 255);
        if (nameLength <= 0)
            break;
        FExtensionFilters.append(filter);
        FFormatNames.append(BufferText(buffer, nameLength));
    }
    // DefaultEnabled is virtual and Create runs from the most derived constructor. So TInSPI and
    // TAmSPI start enabled, while a plain TSPI or TXnSPI does not.
    Enabled = DefaultEnabled();
}

void TSPI::Require(const void* entry, const char* name) const
{
    // A null export becomes ESPIInvalidAPI, naming both the export and the plug-in, instead of a
    // call through a null pointer.
    if (!entry)
        throw ESPIInvalidAPI(name, FFileName);
}

void TSPI::ValidateAPI()
{
    // Every kind needs GetPluginInfo; each derived kind calls this first and then adds its own
    // requirements.
    Require(reinterpret_cast<const void*>(FGetPluginInfo), "GetPluginInfo");
}

int TSPI::GetPluginInfo(int infoNo, char* buffer, int length)
{
    Require(reinterpret_cast<const void*>(FGetPluginInfo), "GetPluginInfo");
    // FLock is recursive, so a thread that already holds CallLock for a decode attempt can make
    // this call without deadlocking.
    std::lock_guard lock(FLock);
    return FGetPluginInfo(infoNo, buffer, length);
}

int TSPI::ConfigurationDlg(void* parent, int function)
{
    Require(reinterpret_cast<const void*>(FConfigurationDlg), "ConfigurationDlg");
    std::lock_guard lock(FLock);
    return FConfigurationDlg(parent, function);
}

// ---- the kinds ----------------------------------------------------------------

void TLoaderSPI::ValidateAPI()
{
    TSPI::ValidateAPI();
    Require(reinterpret_cast<const void*>(FIsSupported), "IsSupported");
}

int TLoaderSPI::IsSupported(const char* fileName, const void* header)
{
    Require(reinterpret_cast<const void*>(FIsSupported), "IsSupported");
    // CallLock returns the same FLock, so every kind shares one lock per plug-in.
    std::lock_guard lock(CallLock());
    return FIsSupported(fileName, header);
}

TInSPI::TInSPI(const QString& fileName) : TLoaderSPI(fileName, TDeferCreate{})
{
    // If Create throws here, the TLoaderSPI base is already built, so ~TSPI still runs and closes
    // the handle.
    Create();
}

void TInSPI::ValidateAPI()
{
    TLoaderSPI::ValidateAPI();
    Require(reinterpret_cast<const void*>(FGetPictureInfo), "GetPictureInfo");
    Require(reinterpret_cast<const void*>(FGetPicture), "GetPicture");
}

int TInSPI::GetPictureInfo(const char* data, intptr_t length, unsigned flag, PictureInfo* info)
{
    Require(reinterpret_cast<const void*>(FGetPictureInfo), "GetPictureInfo");
    std::lock_guard lock(CallLock());
    return FGetPictureInfo(data, length, flag, info);
}

int TInSPI::GetPicture(const char* data, intptr_t length, unsigned flag, HLOCAL* info, HLOCAL* bits,
                       SPI_PROGRESS progress, intptr_t userValue)
{
    Require(reinterpret_cast<const void*>(FGetPicture), "GetPicture");
    std::lock_guard lock(CallLock());
    return FGetPicture(data, length, flag, info, bits, progress, userValue);
}

int TInSPI::GetPreview(const char* data, intptr_t length, unsigned flag, HLOCAL* info, HLOCAL* bits,
                       SPI_PROGRESS progress, intptr_t userValue)
{
    Require(reinterpret_cast<const void*>(FGetPreview), "GetPreview");
    std::lock_guard lock(CallLock());
    return FGetPreview(data, length, flag, info, bits, progress, userValue);
}

int TInSPI::GetPictureProfile(const char* data, intptr_t length, unsigned flag, HLOCAL* profile)
{
    Require(reinterpret_cast<const void*>(FGetPictureProfile), "GetPictureProfile");
    // The returned unique_lock lives until the function returns, so the lock, when it is taken,
    // covers the whole plug-in call.
    const auto lock = LockUnlessAlongside();
    return FGetPictureProfile(data, length, flag, profile);
}

int TInSPI::GetPictureOrientation(const char* data, intptr_t length, unsigned flag, int32_t* orientation,
                                  int32_t* applied)
{
    Require(reinterpret_cast<const void*>(FGetPictureOrientation), "GetPictureOrientation");
    const auto lock = LockUnlessAlongside();
    return FGetPictureOrientation(data, length, flag, orientation, applied);
}

std::unique_lock<std::recursive_mutex> TInSPI::LockUnlessAlongside()
{
    // A default-constructed unique_lock owns no mutex, so a plug-in with a preview export runs
    // this call unlocked. Otherwise the lock is taken now and released when the caller's lock
    // object is destroyed.
    return HasPicturePreview() ? std::unique_lock<std::recursive_mutex>()
                               : std::unique_lock<std::recursive_mutex>(CallLock());
}

int TInSPI::GetPicturePreview(const char* data, intptr_t length, unsigned flag, int32_t minLongSide, HLOCAL* info,
                              HLOCAL* bits, int32_t* fullWidth, int32_t* fullHeight)
{
    Require(reinterpret_cast<const void*>(FGetPicturePreview), "GetPicturePreview");
    return FGetPicturePreview(data, length, flag, minLongSide, info, bits, fullWidth, fullHeight);
}

namespace {
// Frames are not cancelled part-way; a plug-in is still given a callback.
extern "C" int KeepGoing(int, int, intptr_t)
{
    return 0;
}
} // namespace

int TInSPI::OpenFrames(const char* data, intptr_t length, unsigned flag, void** frames,
                       SPI_FrameSetInfo* info)
{
    Require(reinterpret_cast<const void*>(FOpenFrames), "OpenFrames");
    std::lock_guard lock(CallLock());
    return FOpenFrames(data, length, flag, frames, info);
}

int TInSPI::GetFrame(void* frames, int32_t index, HLOCAL* info, HLOCAL* bits, int32_t* delayMs)
{
    Require(reinterpret_cast<const void*>(FGetFrame), "GetFrame");
    std::lock_guard lock(CallLock());
    // Each frame is fetched with KeepGoing as its progress callback and 0 as the user value.
    return FGetFrame(frames, index, info, bits, delayMs, KeepGoing, 0);
}

int TInSPI::CloseFrames(void* frames)
{
    Require(reinterpret_cast<const void*>(FCloseFrames), "CloseFrames");
    std::lock_guard lock(CallLock());
    return FCloseFrames(frames);
}

TAmSPI::TAmSPI(const QString& fileName) : TLoaderSPI(fileName, TDeferCreate{})
{
    Create();
}

void TAmSPI::ValidateAPI()
{
    TLoaderSPI::ValidateAPI();
    // An archive plug-in must export all three archive functions to load at all.
    Require(reinterpret_cast<const void*>(FGetArchiveInfo), "GetArchiveInfo");
    Require(reinterpret_cast<const void*>(FGetFileInfo), "GetFileInfo");
    Require(reinterpret_cast<const void*>(FGetFile), "GetFile");
}

TXnSPI::TXnSPI(const QString& fileName) : TSPI(fileName, TDeferCreate{})
{
    Create();
}

std::unique_ptr<TSPI> CreateSPI(const QString& fileName)
{
    try {
        // The probe needs only GetPluginInfo; its API version chooses the
        // kind. The second load finds the object already mapped.
        const QString version = TSPI(fileName).APIVersion();
        // Versions are compared exactly, case included. Any version other than these three gives a
        // plain TSPI, which starts disabled.
        if (version == QLatin1String("00IN"))
            return std::make_unique<TInSPI>(fileName);
        if (version == QLatin1String("00AM"))
            return std::make_unique<TAmSPI>(fileName);
        if (version == QLatin1String("00XN"))
            return std::make_unique<TXnSPI>(fileName);
        return std::make_unique<TSPI>(fileName);
    } catch (const ESPIFOpenErrorSPI&) {
        qCWarning(lcDecode) << "cannot load the plug-in" << fileName;
        // A null return makes SearchFolder skip the file.
        return nullptr;
    } catch (const ESPIInvalidSPI&) {
        qCWarning(lcDecode) << "not a plug-in:" << fileName;
        return nullptr;
    } catch (const ESPIInvalidAPI&) {
        qCWarning(lcDecode) << "the plug-in lacks a function it must have:" << fileName;
        return nullptr;
    }
}

QString FilterExtension(const QString& entry)
{
    const qsizetype dot = entry.indexOf(QLatin1Char('.'));
    // The first dot splits the entry, so "*.tar.gz" gives "tar.gz" and "readme" stays "readme".
    return dot < 0 ? entry : entry.mid(dot + 1);
}

// ---- TSPIs -------------------------------------------------------------------

TSPIs::TSPIs()
{
    // A second TSPIs throws ESPIDupCreateSPIs before GInstance changes, so the first collection
    // stays the instance.
    if (GInstance)
        throw ESPIDupCreateSPIs();
    GInstance = this;
}

TSPIs::~TSPIs()
{
    // The plug-ins are freed, and their objects closed, before the instance pointer is cleared.
    Clear();
    GInstance = nullptr;
}

TSPIs* TSPIs::Instance()
{
    return GInstance;
}

void TSPIs::Insert(int index, std::unique_ptr<TSPI> spi)
{
    TSPI* added = spi.get();
    // The index is clamped to 0..Count(). With two items, -3 inserts at the front and 99 at the
    // end.
    FItems.insert(FItems.begin() + std::clamp(index, 0, Count()), std::move(spi));
    auto* in = dynamic_cast<TInSPI*>(added);
    // Only image-input plug-ins are registered, and only when a handler is set; a handler set
    // later is not called for plug-ins already added.
    if (!in || !OnPictureRegister)
        return;
    // Filter i pairs with format name i. A filter "*.jpg;*.jpeg" named "JPEG" calls the handler
    // twice, with "jpg" and then "jpeg", each time with "JPEG".
    for (qsizetype i = 0; i < in->ExtensionFilters().size(); ++i) {
        const QStringList entries = in->ExtensionFilters().at(i).split(QLatin1Char(';'));
        for (const QString& entry : entries)
            OnPictureRegister(*this, *in, FilterExtension(entry), in->FormatNames().value(i));
    }
}

void TSPIs::Delete(int index)
{
    // Erasing the owning pointer destroys the plug-in, which closes its shared object.
    FItems.erase(FItems.begin() + index);
}

void TSPIs::Clear()
{
    while (!FItems.empty())
        Delete(0);
}

int TSPIs::IndexOf(const QString& fileName) const
{
    for (int i = 0; i < Count(); ++i) {
        // Names compare with ASCII letters case-folded, so "A.spi" and "a.spi" count as the same
        // plug-in.
        if (EqualsAsciiCase(FItems[size_t(i)]->FileName(), fileName))
            return i;
    }
    return -1;
}

void TSPIs::Search(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString mask = path.mid(slash + 1);
    if (slash >= 0) {
        SearchFolder(path.left(slash + 1), mask);
        return;
    }
    // A bare mask searches the default folders, never the file-system root.
    if ((SearchOptions & spsSusieDir) && !SusieDir.isEmpty())
        SearchFolder(SusieDir, mask);
    if ((SearchOptions & spsAppDir) && !AppDir.isEmpty())
        SearchFolder(AppDir, mask);
    if (SearchOptions & spsCurrentDir)
        SearchFolder(QDir::currentPath(), mask);
}

void TSPIs::SearchFolder(const QString& folder, const QString& mask)
{
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // Plain files (and links to them) only; hidden files are left out. Names
    // come in name order, as the listing of the original platform gives them.
    const QStringList names = QDir(base).entryList(
        QStringList(mask), QDir::Files | QDir::Readable, QDir::Name);
    // Names already in the collection are dropped before any loading, so repeating a search does
    // not load them again.
    QStringList paths;
    for (const QString& name : names) {
        if (IndexOf(base + name) < 0)
            paths.append(base + name);
    }
    for (const QString& path : paths) {
        bool accept = true;
        if (OnSearching)
            OnSearching(*this, path, accept);
        if (!accept)
            continue;
        // A throw from CreateSPI, such as one from inside the plug-in, only skips this file.
        std::unique_ptr<TSPI> spi;
        try {
            spi = CreateSPI(path);
        } catch (...) {
            continue;
        }
        if (!spi)
            continue;
        // raw stays valid after Add moves the pointer, because the collection then owns the
        // object.
        TSPI* raw = spi.get();
        try {
            accept = true;
            if (OnSearch)
                OnSearch(*this, *raw, accept);
            if (accept)
                Add(std::move(spi));
        } catch (...) {
            // OnSearch may throw before the insert; spi then still owns the plug-in and frees it
            // at the end of the iteration. OnPictureRegister may throw after the insert; the
            // plug-in is then found by address and deleted.
            for (int i = 0; i < Count(); ++i) {
                if (Items(i) == raw) {
                    Delete(i);
                    break;
                }
            }
        }
    }
}

std::vector<TInSPI*> TSPIs::GetSPIs(const QString& fileName) const
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The extension follows the last dot only when that dot is in the name part. "/a.b/file" has
    // none, and "x.tar.gz" gives "gz".
    const QString ext = dot > slash ? fileName.mid(dot + 1) : QString();
    std::vector<TInSPI*> list;
    for (const auto& item : FItems) {
        auto* in = dynamic_cast<TInSPI*>(item.get());
        // Disabled plug-ins and every other kind are left out entirely.
        if (!in || !in->Enabled)
            continue;
        bool declares = false;
        if (!ext.isEmpty()) {
            for (const QString& filter : in->ExtensionFilters()) {
                for (const QString& entry : filter.split(QLatin1Char(';'))) {
                    if (EqualsAsciiCase(FilterExtension(entry), ext))
                        declares = true;
                }
            }
        }
        // Matches go to the front, each ahead of those found earlier, and the rest go to the back.
        // With A (jpg), B (none), C (jpg) and "p.JPG", the order is C, A, B.
        if (declares)
            list.insert(list.begin(), in);
        else
            list.push_back(in);
    }
    return list;
}
