/*
 * Lists a folder's supported images with readdir and stats entries relative to the open folder.
 * The scan stats only when times are asked for or the entry type cannot prove a plain file.
 * StatEntries later fills the entries the scan skipped.
 */
#include "imagelist/FolderScan.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "decode/TZorvinImageType.h"
#include "imagelist/ImageListLog.h"
#include "platform/NativePath.h"

namespace {

bool StatAt(int dirFd, const char* name, int64_t* size, int64_t* lastWriteNs)
{
    struct stat st;
    // Flags 0 follow links, so a link to a plain file reports that file and a dangling link fails.
    if (fstatat(dirFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode))
        return false;
    *size = st.st_size;
    *lastWriteNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

} // namespace

bool StatImageFile(const QString& path, int64_t* size, int64_t* lastWriteNs)
{
    return StatAt(AT_FDCWD, NativePath::Encode(path).constData(), size, lastWriteNs);
}

void StatEntries(const QString& folder, TFileList& files)
{
    for (TFileEntry& entry : files) {
        if (entry.Stated)
            continue;
        // A failed stat leaves the entry unstated, so a later call tries it again.
        entry.Stated = StatImageFile(folder + entry.Name, &entry.Slot->FileSize,
                                     &entry.Slot->LastWriteTime);
    }
}

TFileList ScanImageFiles(const QString& folder, const TPluginExtensions* susieExtensions, bool withTimes)
{
    TFileList list;
    DIR* dir = opendir(NativePath::Encode(folder).constData());
    if (!dir) {
        qCWarning(lcImageList) << "cannot read folder" << folder << ":" << strerror(errno);
        return list;
    }
    const int dirFd = dirfd(dir);
    TZorvinImageType type(QString(), susieExtensions);
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;  // hidden, and "." / ".."
        if (e->d_type != DT_REG && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
            continue;  // folders, sockets, devices, pipes
        type.FileName = NativePath::Decode(e->d_name, qsizetype(strlen(e->d_name)));
        if (!type.IsSupported())
            continue;
        auto slot = std::make_shared<TBufImage>();
        // DT_LNK and DT_UNKNOWN cannot show a plain file without a stat, so they are always
        // stated.
        const bool stat = withTimes || e->d_type != DT_REG;
        if (stat && !StatAt(dirFd, e->d_name, &slot->FileSize, &slot->LastWriteTime))
            continue;  // dangling link, or a link to something else
        list.push_back({type.FileName, std::move(slot), stat});
    }
    closedir(dir);
    return list;
}
