#pragma once

#include <QString>

// The user's base folders of the XDG Base Directory rules: a variable that
// is unset, empty or not an absolute path gives its default under $HOME.
// Paths come without a trailing "/".
namespace XdgFolders {

QString ConfigHome();  // $XDG_CONFIG_HOME or ~/.config
QString DataHome();    // $XDG_DATA_HOME or ~/.local/share
QString CacheHome();   // $XDG_CACHE_HOME or ~/.cache

} // namespace XdgFolders
