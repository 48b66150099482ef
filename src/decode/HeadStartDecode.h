#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "decode/DecodeParams.h"
#include "decode/TBufImage.h"

// Decodes the file the program was started with on a thread of its own while
// the application and its window are still being built, so that the loader
// finds the first picture ready instead of starting its decode only after
// the window's first showing.
//
// One-shot: the first Take, whatever file it asks for, ends the head start;
// a picture nobody asked for is freed then, so it never lingers beside the
// loader's window of pictures.
class THeadStartDecode {
public:
    // Starts decoding when the path is a plain file of a built-in type (JPEG,
    // GIF); another plain file may be left to the plug-ins (ExpectPlugins).
    // Otherwise does nothing and every Take returns false.
    THeadStartDecode(const QString& path, const TDecodeParams& params);
    ~THeadStartDecode();
    THeadStartDecode(const THeadStartDecode&) = delete;
    THeadStartDecode& operator=(const THeadStartDecode&) = delete;

    bool Started() const { return Worker.joinable() || Finished; }

    // Told by a plug-in load before its thread starts: DecodeWithPlugins
    // will follow, and Take waits for it.
    void ExpectPlugins();
    // Called by the thread that loads the plug-ins, once they are: decodes
    // the start file there when it is a plug-in format, so its decode runs
    // while the window is still being built.
    void DecodeWithPlugins(const TSPIs* plugins, const TPluginExtensions* extensions);

    // Moves the decoded picture into the slot when the path and the decode
    // parameters are those the head start used (waiting for it to finish);
    // false otherwise, and the caller decodes as usual.
    bool Take(const QString& path, const TDecodeParams& params, TBufImage* slot);

    // The decoded still picture of path, shared, without ending the head
    // start (waiting for it to finish): the window shows it before the image
    // list exists, and the loader's Take hands the same pixels over later.
    // A null image when Take would refuse, the file is animated, or the
    // plug-ins are decoding it (the window then goes on without it).
    QImage Peek(const QString& path, const TDecodeParams& params);

private:
    bool Matches(const QString& path, const TDecodeParams& params) const;
    void Join();

    QString Path;  // absolute
    TDecodeParams Params;
    TBufImage Result;
    std::mutex Lock;  // orders Take calls from different threads
    std::thread Worker;
    bool Finished = false;
    bool HasResult = false;      // a decode ran (or runs) for Path
    bool AwaitsPlugins = false;  // from ExpectPlugins until DecodeWithPlugins ends
    bool BySusie = false;        // decoded by the plug-ins
    std::condition_variable PluginsDone;
};
