#pragma once

// How many threads a plug-in's decode may use on the calling thread, which
// the viewer exports to its plug-ins as GetDecodeThreads (SusiePlugin.h).
// 0 lets the plug-in decide (all cores: the picture the user waits for);
// the loader asks for one while it decodes neighbours ahead, so that a
// prefetch never takes both cores from the window's thread when the user
// steps on.

namespace DecodeThreads {

// The count for this thread while the scope lives.
class TScope {
public:
    explicit TScope(int threads);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

private:
    int Saved;
};

} // namespace DecodeThreads

extern "C" int GetDecodeThreads(void);
