/*
 * Reports whether the name of Qt's platform plugin begins with "wayland".
 */
#include "platform/ui/WindowSystem.h"

#include <QGuiApplication>

namespace WindowSystem {

bool IsWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace WindowSystem
