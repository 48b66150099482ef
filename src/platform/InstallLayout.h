#pragma once

#include <QString>

// Where an installed viewer keeps its files. `cmake --install --prefix P`
// puts the executable in P/bin/, our plug-ins in P/lib/zorvin/plugins/ and
// the language files in P/share/zorvin/lang/. An executable folder named
// "bin" beside a share/zorvin/ folder is such an installation, wherever P
// lies, so a package, /usr/local and ~/.local all work without a path built
// in. Any other folder (the build tree, a portable copy) is no installation.
// Paths end with "/".
namespace InstallLayout {

// P for the executable folder P/bin of an installation; empty otherwise.
QString Prefix(const QString& executableFolder);

// P/lib/zorvin/plugins/ of an installation; empty otherwise.
QString PluginFolder(const QString& executableFolder);

// P/share/zorvin/lang/ of an installation; empty otherwise.
QString LangFolder(const QString& executableFolder);

} // namespace InstallLayout
