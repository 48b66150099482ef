#pragma once

// Registers the built-in texts of the options dialog and its pages. Safe to
// call more than once.
void RegisterOptionTexts();
