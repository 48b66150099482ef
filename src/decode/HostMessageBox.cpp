#include "decode/HostMessageBox.h"

#include <mutex>

#include "SusiePlugin.h"

namespace {

// A plug-in may call from the loader thread while the window layer installs.
std::mutex ShowLock;
HostMessageBox::TShow Show;

HostMessageBox::TShow Current()
{
    std::lock_guard lock(ShowLock);
    return Show;
}

} // namespace

void HostMessageBox::Install(TShow show)
{
    std::lock_guard lock(ShowLock);
    Show = std::move(show);
}

extern "C" int MessageBox(void* hWnd, const char* text, const char* caption, unsigned int uType)
{
    // A plug-in's call must not throw back into it.
    try {
        const HostMessageBox::TShow show = Current();
        return show ? show(hWnd, QString::fromUtf8(text ? text : ""), QString::fromUtf8(caption ? caption : ""), uType)
                    : 0;
    } catch (...) {
        return 0;
    }
}
