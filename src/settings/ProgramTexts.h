#pragma once

// Registers the built-in texts of the external programs' registration with
// the localisation. Safe to call more than once.
void RegisterProgramTexts();
