#pragma once

// Plug-ins' message boxes (HostMessageBox) as Qt message boxes on the main
// thread, owned by the window whose id the plug-in passes on.
namespace PluginMessageBox {

// Call once the application object exists.
void Install();

} // namespace PluginMessageBox
