#pragma once

// Registers every built-in text of the program with the localisation: the
// settings layer's, the commands' captions, hints and categories (from the
// action table, as "frmMain.<action>.Caption" / ".Hint" / ".Category"), and
// the windows' and messages' texts of the table in UiTexts.cpp. Safe to
// call more than once.
void RegisterAllTexts();
