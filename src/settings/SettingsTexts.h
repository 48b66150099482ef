#pragma once

// Registers the built-in texts of the settings layer with the localisation:
// the forty function names "ZVF_" + name, the eight gesture names and the
// slideshow interval words. Safe to call more than once.
void RegisterSettingsTexts();
