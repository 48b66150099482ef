#pragma once

#include <QString>

// Refreshes the desktop's cache of which applications read which types
// (update-desktop-database, of desktop-file-utils) for one applications
// folder, where the tool is installed; without it nothing happens. Runs
// detached: the caches are the desktop's, nothing waits for them.
void RefreshDesktopDatabase(const QString& applicationsFolder);
