#pragma once

// What the window system lets a program do with its windows. A Wayland
// compositor places every window itself, keeps the positions to itself and
// sizes a full-screen window itself; an X server does what it is asked.
namespace WindowSystem {

// Whether the application shows its windows through a Wayland compositor.
bool IsWayland();

} // namespace WindowSystem
