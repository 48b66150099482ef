#pragma once

// The desktop's file manager through its freedesktop D-Bus interface
// (org.freedesktop.FileManager1): show a file selected in its folder, or its
// properties window. The call is asynchronous with a short timeout, so a
// hanging or absent file manager never stalls the viewer.

#include <QString>
#include <functional>

class QObject;

namespace FileManagerBus {

constexpr int TimeoutMs = 1500;

// method: "ShowItems" or "ShowItemProperties". onFailure runs on the calling
// thread when no file manager took the request (no session bus, no
// service, an error or the timeout); never when context is gone first.
void Call(const QString& method, const QString& path, QObject* context, std::function<void()> onFailure);

} // namespace FileManagerBus
