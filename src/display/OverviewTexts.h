#pragma once

// Registers the built-in texts of the overview window, its menu and its size
// dialog with the localisation. Safe to call more than once.
void RegisterOverviewTexts();
