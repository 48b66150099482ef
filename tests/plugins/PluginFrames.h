#pragma once

// The frame exports of one of our plug-ins (OpenFrames, GetFrame,
// CloseFrames), called as the viewer calls them, and the scripts beside the
// frame tests that write their fixtures.

#include <QLibrary>

#include <cstring>

#include "PluginTest.h"

// One open frame set; closed with the object.
class TFrameSet {
public:
    TFrameSet(const TFrameSet&) = delete;
    TFrameSet& operator=(const TFrameSet&) = delete;
    ~TFrameSet()
    {
        if (Handle)
            Close(Handle);
    }

    // Frame index as the plug-in delivers it, B, G, R and straight alpha;
    // null with Result set when it fails.
    QImage Frame(int32_t index, int32_t* delayMs = nullptr, SPI_PROGRESS progress = nullptr)
    {
        HLOCAL info = nullptr, bits = nullptr;
        int32_t delay = -1;
        Result = Get(Handle, index, &info, &bits, &delay, progress, 0);
        if (delayMs)
            *delayMs = delay;
        if (Result != SPI_SUCCESS)
            return {};
        EXPECT_EQ(static_cast<const BITMAPINFOHEADER*>(LocalLock(info))->biBitCount, 32);
        LocalUnlock(info);
        return TakeBlocks(info, bits);
    }

    int Opened = SPI_OTHER_ERROR;  // what OpenFrames answered
    SPI_FrameSetInfo Info{};
    int Result = SPI_SUCCESS;  // what the last GetFrame answered

private:
    friend class TPluginFrames;
    TFrameSet() = default;
    void* Handle = nullptr;
    SPI_GetFrame Get = nullptr;
    SPI_CloseFrames Close = nullptr;
};

// A plug-in's frame exports, from the build folder.
class TPluginFrames {
public:
    explicit TPluginFrames(const QString& plugin) : Library(BuildDir + plugin)
    {
        Open = reinterpret_cast<SPI_OpenFrames>(Library.resolve("OpenFrames"));
        Get = reinterpret_cast<SPI_GetFrame>(Library.resolve("GetFrame"));
        Close = reinterpret_cast<SPI_CloseFrames>(Library.resolve("CloseFrames"));
        EXPECT_TRUE(Open && Get && Close) << plugin.toStdString() << " lacks the frame exports";
    }

    // The set of the bytes, which must outlive it.
    std::unique_ptr<TFrameSet> Frames(const QByteArray& bytes)
    {
        std::unique_ptr<TFrameSet> set(new TFrameSet);
        if (!Open)
            return set;
        set->Get = Get;
        set->Close = Close;
        set->Opened = Open(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &set->Handle, &set->Info);
        EXPECT_EQ(set->Opened == SPI_SUCCESS, set->Handle != nullptr);
        return set;
    }

private:
    QLibrary Library;
    SPI_OpenFrames Open = nullptr;
    SPI_GetFrame Get = nullptr;
    SPI_CloseFrames Close = nullptr;
};

class TFrameTest : public TPluginTest {
protected:
    // Runs the Pillow script that writes animations and pages (with the
    // system's Python, which has Pillow).
    bool Pillow(const QStringList& args) { return Run("/usr/bin/python3", QStringList{Script("pillow_frames.py")} + args); }

    static QString Script(const QString& name) { return QStringLiteral(PLUGIN_TEST_SCRIPTS) + name; }
};
