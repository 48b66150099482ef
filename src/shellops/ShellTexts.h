#pragma once

// Registers the built-in texts of the file operations (confirmations,
// messages, the conflict dialog, the properties window) with the
// localisation. Safe to call more than once.
void RegisterShellTexts();
